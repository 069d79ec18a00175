#!/usr/bin/env python3
"""The verdict of a soak of the running program (script/soak-page).

Reads the process sampler's lines (process_sampler), the soak page's reports
of one run and what the account control sent, prints the growth of each
figure after the warm-up, the calls made and answered per command and the
pushes sent and delivered, and exits 1 when a goal is missed.

Growth is the median of the last tenth of the samples minus the median of
the tenth that follows the warm-up: single samples jump with the moment
they are taken (a reply being formed, a frame being decoded), a leak moves
the whole tail.
"""
import argparse
import json
import statistics
import sys

MIB = 1024 * 1024


def read_samples(path):
    samples, sources = [], ""
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            words = line.split()
            if words[:1] == ["sample"] and len(words) == 6:
                samples.append(tuple(int(word) for word in words[1:]))
            elif words[:1] == ["sources"]:
                sources = " ".join(words[1:])
    return samples, sources


def read_reports(path, run):
    done = failed = None
    last = None
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            try:
                entry = json.loads(line)
            except ValueError:
                continue
            if entry.get("run") != run:
                continue
            if entry.get("event") == "done":
                done = entry.get("data")
            elif entry.get("event") == "failed":
                failed = entry.get("data")
            elif entry.get("event") == "progress":
                last = entry.get("data")
    return done, failed, last


def slope_per_hour(points):
    """Least-squares slope of (ms, value) points, per hour."""
    if len(points) < 2:
        return 0.0
    xs = [p[0] / 3600000.0 for p in points]
    ys = [p[1] for p in points]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    spread = sum((x - mx) ** 2 for x in xs)
    if spread == 0:
        return 0.0
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / spread


def growth(samples, warmup_share):
    """Per figure: (baseline, end, growth, max after warm-up, slope per hour)."""
    last_ms = samples[-1][0]
    warm = [s for s in samples if s[0] >= last_ms * warmup_share]
    tenth = max(1, len(warm) // 10)
    figures = []
    for column in range(1, 5):
        values = [s[column] for s in warm]
        baseline = statistics.median(values[:tenth])
        end = statistics.median(values[-tenth:])
        figures.append((baseline, end, end - baseline, max(values),
                        slope_per_hour([(s[0], s[column]) for s in warm])))
    return figures, len(warm)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--samples", required=True)
    parser.add_argument("--reports", required=True)
    parser.add_argument("--run", required=True)
    parser.add_argument("--logins-sent", type=int, required=True)
    parser.add_argument("--logouts-sent", type=int, required=True)
    parser.add_argument("--warmup", type=float, default=0.1, help="share of the run left out at its start")
    parser.add_argument("--max-private-growth", type=int, default=MIB)
    parser.add_argument("--max-object-growth", type=int, default=10)
    args = parser.parse_args()

    missed = []
    samples, sources = read_samples(args.samples)
    print(f"samples: {len(samples)} ({sources})")
    if len(samples) < 10:
        missed.append("fewer than 10 samples of the program")
    else:
        figures, kept = growth(samples, args.warmup)
        print(f"growth after the first {args.warmup:.0%} of {samples[-1][0] / 60000:.1f} minutes "
              f"({kept} samples; medians of the first and last tenth of them):")
        names = ["private memory", "handles", "GDI objects", "USER objects"]
        limits = [args.max_private_growth] + [args.max_object_growth] * 3
        for name, (baseline, end, grew, peak, slope), limit in zip(names, figures, limits):
            if name == "private memory":
                line = (f"  {name:15} {baseline / MIB:9.2f} -> {end / MIB:9.2f} MiB  growth {grew / 1024:+9.1f} KiB"
                        f"  (max {peak / MIB:.2f} MiB, trend {slope / 1024:+.1f} KiB/h)")
            else:
                line = (f"  {name:15} {baseline:9.0f} -> {end:9.0f}      growth {grew:+9.0f}"
                        f"      (max {peak}, trend {slope:+.1f}/h)")
            ok = grew < limit
            print(line + ("" if ok else "  MISSED"))
            if not ok:
                missed.append(f"{name} grew by {grew:.0f} (goal: below {limit})")

    done, failed, last = read_reports(args.reports, args.run)
    if failed:
        missed.append(f"the page stopped: {failed.get('message')}")
    figures = done or (failed or {}).get("figures") or last
    if not done:
        missed.append("the page never reported the end of its run")
    if figures:
        print(f"calls (page ran {figures['elapsedMs'] / 60000:.1f} minutes):")
        print(f"  {'command':16} {'made':>9} {'answered':>9} {'late':>5} {'wrong':>6}")
        made_all = answered_all = 0
        for method, count in sorted(figures["calls"].items()):
            made_all += count["made"]
            answered_all += count["answered"]
            print(f"  {method:16} {count['made']:9} {count['answered']:9} {count['late']:5} {count['wrong']:6}")
            if count["answered"] != count["made"]:
                missed.append(f"{method}: {count['made'] - count['answered']} calls unanswered")
            if count["wrong"]:
                missed.append(f"{method}: {count['wrong']} answers not as they should be")
        seconds = figures["elapsedMs"] / 1000 or 1
        print(f"  {'all':16} {made_all:9} {answered_all:9}   ({made_all / seconds:.0f} calls a second)")
        pushes = figures["pushes"]
        print(f"pushes: login sent {args.logins_sent} delivered {pushes['login']}, "
              f"logout sent {args.logouts_sent} delivered {pushes['logout']} "
              f"(stale {pushes['stale']}, malformed {pushes['malformed']})")
        if pushes["login"] != args.logins_sent or pushes["logout"] != args.logouts_sent:
            missed.append("not every push was delivered, or more arrived than were sent")
        if pushes["malformed"]:
            missed.append(f"{pushes['malformed']} pushes without an account state")
    for miss in missed:
        print(f"MISSED: {miss}")
    print("soak: every goal met" if not missed else f"soak: {len(missed)} goals missed")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
