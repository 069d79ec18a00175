// The client in a real browser, against the mock bridge: every call settles
// once, with its own answer or an error that names the method.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { kitSession } from "./browser.js";

const session = kitSession();

describe("calls", () => {
  test("100 calls in flight each settle once with their own answer", async () => {
    const page = await session.mockedPage();
    const result = await page.evaluate(async () => {
      const { reader, mock } = window.kit;
      // Replies come back out of order: each call's latency differs.
      mock.set("ReadRegDWORD", (args) => ({ ReadRegDWORD: args.default }));
      const settled = new Array(100).fill(0);
      const calls = Array.from({ length: 100 }, (_, i) => {
        mock.latency((i * 37) % 50, "ReadRegDWORD");
        return reader.readRegDWORD({ rootkey: "HKCU", subkey: "S", valuename: "V", default: i }).then((data) => {
          settled[i] += 1;
          return data.ReadRegDWORD;
        });
      });
      const answers = await Promise.all(calls);
      await new Promise((r) => setTimeout(r, 100));
      return { answers, settled, inFlight: Object.keys(window.__orvaneKit.replies).length, sent: mock.calls.length };
    });
    assert.deepEqual(result.answers, Array.from({ length: 100 }, (_, i) => i));
    assert.deepEqual(result.settled, new Array(100).fill(1));
    assert.equal(result.sent, 100);
    assert.equal(result.inFlight, 0);
    assert.deepEqual(page.errors, []);
  });

  test("the argument goes as the bridge reads it: text of an object inside an array", async () => {
    const page = await session.mockedPage();
    const seen = await page.evaluate(async () => {
      const texts = [];
      const { mock } = window.kit;
      const original = mock.reader.IsFileExist;
      const client = window.kit.connect({ reader: new Proxy({}, { get: (t, m) => (text) => { texts.push([m, text]); original(text); } }), __orvaneKit: window.__orvaneKit });
      await client.call("IsFileExist", { filepath: "C:\\x", callbackName: "page.chosen" }).catch(() => {});
      return texts;
    });
    assert.equal(seen.length, 1);
    const [method, text] = seen[0];
    assert.equal(method, "IsFileExist");
    const outer = JSON.parse(text);
    assert.equal(outer.length, 2);
    const inner = JSON.parse(outer[1]);
    assert.equal(inner.filepath, "C:\\x");
    // The client's own callback wins over a member the page passed.
    assert.match(inner.callbackName, /^__orvaneKit\.replies\.c[0-9]+$/);
  });

  test("answers and failures, each rejected with the method named", async () => {
    const page = await session.mockedPage();
    const outcomes = await page.evaluate(async () => {
      const { reader, mock } = window.kit;
      mock.fail("GetMid", "silent").fail("GetMid2", "throw").fail("IsMuted", "unknown");
      mock.set("GetAppName", () => "no reply object");
      const cases = {
        unknown: () => reader.call("NoSuchCommand"),
        refused: () => reader.isMuted(),
        silent: () => reader.getMid(undefined, { timeout: 150 }),
        throws: () => reader.getMid2(),
        shortReply: () => reader.minimize(),
        data: () => reader.getWindowState(),
        notAnObject: () => reader.call("GetScreenSize", ["width"]),
        noMethod: () => reader.call(""),
        tooLarge: () => reader.encrypt({ plaintext: "a".repeat(16 * 1024 * 1024), signdata: "" }),
        // A time-out that is no number would leave the call unsettled.
        timeoutNaN: () => reader.getAppVersion(undefined, { timeout: NaN }),
        timeoutText: () => reader.getAppVersion(undefined, { timeout: "5s" }),
        timeoutNegative: () => reader.getAppVersion(undefined, { timeout: -1 }),
      };
      const out = {};
      for (const [name, run] of Object.entries(cases)) {
        try {
          out[name] = { value: (await run()) ?? "undefined" };
        } catch (error) {
          out[name] = { error: error.name, code: error.code, method: error.method, message: error.message };
        }
      }
      out.encryptSent = mock.calls.some((call) => call.method === "Encrypt");
      return out;
    });
    const error = (code, method) => ({ error: "BridgeError", code, method });
    const table = {
      unknown: error("ORVANE_UNKNOWN_METHOD", "NoSuchCommand"),
      refused: error("ORVANE_UNKNOWN_METHOD", "IsMuted"),
      silent: error("ORVANE_TIMEOUT", "GetMid"),
      throws: error("ORVANE_CALL_FAILED", "GetMid2"),
      shortReply: { value: "undefined" },
      // After the Minimize just before it.
      data: { value: { iconic: 1, focus: 0 } },
      notAnObject: error("ORVANE_CALL_FAILED", "GetScreenSize"),
      noMethod: error("ORVANE_CALL_FAILED", ""),
      tooLarge: error("ORVANE_TOO_LARGE", "Encrypt"),
      timeoutNaN: error("ORVANE_CALL_FAILED", "GetAppVersion"),
      timeoutText: error("ORVANE_CALL_FAILED", "GetAppVersion"),
      timeoutNegative: error("ORVANE_CALL_FAILED", "GetAppVersion"),
    };
    for (const [name, expected] of Object.entries(table)) {
      const { message, ...outcome } = outcomes[name];
      assert.deepEqual(outcome, expected, name);
      if (expected.method) assert.ok(message.startsWith(`${expected.method}: `), `${name}: ${message}`);
    }
    assert.equal(outcomes.encryptSent, false, "an argument text the program would not read is not sent");
  });

  test("a reply after the time-out is dropped quietly", async () => {
    const page = await session.mockedPage();
    const seen = await page.evaluate(async () => {
      const { reader, mock } = window.kit;
      mock.latency(300, "GetAppVersion");
      const started = performance.now();
      let outcome;
      try {
        outcome = await reader.getAppVersion(undefined, { timeout: 100 });
      } catch (error) {
        outcome = error.code;
      }
      const waited = performance.now() - started;
      const catchers = Object.keys(window.__orvaneKit.replies).length;
      await new Promise((r) => setTimeout(r, 400));
      return { outcome, waited, catchers, after: Object.keys(window.__orvaneKit.replies).length };
    });
    assert.equal(seen.outcome, "ORVANE_TIMEOUT");
    assert.ok(seen.waited >= 95 && seen.waited < 290, `rejected after ${seen.waited} ms`);
    // Until it comes, the late reply still has somewhere quiet to land.
    assert.equal(seen.catchers, 1);
    assert.equal(seen.after, 0);
    assert.deepEqual(page.errors, []);
  });

  test("time-outs by default, and per command", async () => {
    const page = await session.mockedPage();
    const seen = await page.evaluate(() => {
      const { reader, mock, DEFAULT_TIMEOUT_MS } = window.kit;
      // Nothing answers: the client's timers decide, and they are read by
      // how the call ends, not by waiting for them.
      mock.fail("GetMid", "silent").fail("OpenLoginDialog", "silent").fail("Encrypt", "silent");
      const timers = [];
      const realSetTimeout = window.setTimeout;
      window.setTimeout = (fn, ms) => { timers.push(ms); return realSetTimeout(fn, 0); };
      try {
        reader.getMid().catch(() => {});
        reader.openLoginDialog().catch(() => {});
        reader.encrypt({ plaintext: "", signdata: "" }).catch(() => {});
        reader.getMid(undefined, { timeout: 1234 }).catch(() => {});
      } finally {
        window.setTimeout = realSetTimeout;
      }
      return { timers, DEFAULT_TIMEOUT_MS };
    });
    assert.ok(seen.DEFAULT_TIMEOUT_MS >= 2000 && seen.DEFAULT_TIMEOUT_MS <= 10000);
    // The mock's own reply timers are left out: they are 0 ms here.
    const clientTimers = seen.timers.filter((ms) => ms !== 10);
    assert.deepEqual(clientTimers, [seen.DEFAULT_TIMEOUT_MS, 600000, 60000, 1234]);
  });

  test("callback names follow the bridge's rule and are removed once settled", async () => {
    const page = await session.mockedPage();
    const seen = await page.evaluate(async () => {
      const { reader, mock } = window.kit;
      const names = [];
      const recorded = mock.reader;
      const spying = new Proxy({}, {
        get: (t, m) => (text) => {
          names.push(JSON.parse(JSON.parse(text)[1]).callbackName);
          recorded[m](text);
        },
      });
      const client = window.kit.connect({ reader: spying, __orvaneKit: window.__orvaneKit });
      const during = [];
      await Promise.all([client.getAppName(), client.getMid(), client.call("Nope").catch(() => {})].map((p, i) => {
        during.push(Object.keys(window.__orvaneKit.replies).length);
        return p;
      }));
      const { isCallableName } = await import("/src/callback_name.js");
      return { names, during, valid: names.map(isCallableName), left: Object.keys(window.__orvaneKit.replies), reader: !!reader };
    });
    assert.equal(new Set(seen.names).size, 3, "one fresh name per call");
    assert.deepEqual(seen.valid, [true, true, true]);
    assert.deepEqual(seen.during, [3, 3, 3]);
    assert.deepEqual(seen.left, []);
  });
});

test("send runs the command and names no callback, even one the page passed", async () => {
  const page = await session.mockedPage();
  const seen = await page.evaluate(async () => {
    const { reader, mock } = window.kit;
    window.pageReply = () => { window.answered = true; };
    reader.send("Minimize", { callbackName: "pageReply" });
    await new Promise((r) => setTimeout(r, 50));
    let tooLarge;
    try {
      reader.send("Encrypt", { plaintext: "a".repeat(16 * 1024 * 1024) });
    } catch (error) {
      tooLarge = error.code;
    }
    return { calls: mock.calls, minimized: mock.window.minimized, answered: window.answered === true, tooLarge };
  });
  assert.deepEqual(seen.calls, [{ method: "Minimize", args: {} }]);
  assert.equal(seen.minimized, true);
  assert.equal(seen.answered, false);
  assert.equal(seen.tooLarge, "ORVANE_TOO_LARGE");
});

describe("pushes", () => {
  test("subscriptions chain with the page's own listeners, set before or after", async () => {
    const page = await session.blankPage();
    const seen = await page.evaluate(async () => {
      const heard = [];
      // The page's own listener, defined before the kit is loaded.
      window._OnUserLoginCallback_listener = (a) => heard.push(["page-before", a.UserName]);
      const { connect } = await import("/src/client.js");
      const { installMockReader } = await import("/src/mock.js");
      const mock = installMockReader();
      const reader = connect();
      const stop = reader.onLogin((a) => heard.push(["kit-1", a.UserName]));
      reader.onLogin((a) => heard.push(["kit-2", a.UserName]));
      reader.onLogout((a) => heard.push(["kit-out", a.Logined]));
      // A listener the page assigns later, wrapping what it found, as pages do.
      const earlier = window._OnUserLogoutCallback_listener;
      window._OnUserLogoutCallback_listener = (a) => { earlier(a); heard.push(["page-after", a.Logined]); };
      const wait = () => new Promise((r) => setTimeout(r, 30));
      mock.pushLogin({ UserName: "甲" });
      await wait();
      stop();
      mock.pushLogin({ UserName: "乙" });
      await wait();
      mock.pushLogout();
      await wait();
      return heard;
    });
    assert.deepEqual(seen, [
      ["page-before", "甲"], ["kit-1", "甲"], ["kit-2", "甲"],
      ["page-before", "乙"], ["kit-2", "乙"],
      ["page-after", 0], ["kit-out", 0],
    ]);
    assert.deepEqual(page.errors, []);
  });

  test("a listener that throws keeps the push from no one else", async () => {
    const page = await session.mockedPage();
    const seen = await page.evaluate(async () => {
      const heard = [];
      const { reader, mock } = window.kit;
      reader.onLogout(() => { throw new Error("listener fault"); });
      reader.onLogout(() => heard.push("second"));
      mock.pushLogout();
      await new Promise((r) => setTimeout(r, 30));
      return heard;
    });
    assert.deepEqual(seen, ["second"]);
    assert.deepEqual(page.errors.map((m) => m.includes("listener fault")), [true]);
  });
});

test("without a bridge the client refuses with its own error code", async () => {
  const page = await session.blankPage();
  const seen = await page.evaluate(async () => {
    const { connect, BridgeError } = await import("/src/client.js");
    try {
      connect();
      return "connected";
    } catch (error) {
      return { isBridgeError: error instanceof BridgeError, code: error.code, message: error.message };
    }
  });
  assert.equal(seen.isBridgeError, true);
  assert.equal(seen.code, "ORVANE_NO_BRIDGE");
  assert.match(seen.message, /reader/);
});
