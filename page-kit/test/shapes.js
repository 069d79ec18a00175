// The reply shapes of every command as a page sees them, and how they differ
// from the kit's table.
import { join } from "node:path";
import { commands } from "../src/shapes.js";
import { kitRoot, openPage, serveFolder } from "./browser.js";

// The tests' own site: its start page with the kit linked in beside it.
export const testSite = join(kitRoot, "..", "tests", "site");

// What the tests' page reports for case=kit-shapes with the mock standing in
// for the program: { Command: { code, shape } } for all commands.
export async function mockShapes(context) {
  const site = await serveFolder(testSite);
  try {
    const page = await openPage(context, `${site.url}/orvane.html?case=kit-shapes&run=mock&mock=1`);
    for (let i = 0; i < 200 && !site.reports.some((r) => r.event === "close-reply"); ++i) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await page.close();
    return shapesFrom(site.reports);
  } finally {
    await site.close();
  }
}

// The shapes in a run's reports: the "shapes" event, and Close's reply.
export function shapesFrom(reports) {
  const shapes = reports.find((r) => r.event === "shapes")?.data ?? {};
  const close = reports.find((r) => r.event === "close-reply")?.data ?? {};
  return { ...shapes, ...close };
}

// Each way seen differs from the table, as "<who> <command>: ..." lines.
export function shapeDifferences(seenBy) {
  const lines = [];
  for (const [who, seen] of Object.entries(seenBy)) {
    for (const [name, entry] of Object.entries(commands)) {
      const got = seen[name];
      const expected = JSON.stringify({ code: 0, shape: entry.reply });
      if (!got) lines.push(`${who} ${name}: no answer`);
      else if (JSON.stringify({ code: got.code, shape: got.shape }) !== expected) {
        lines.push(`${who} ${name}: ${JSON.stringify(got)}, the table says ${expected}`);
      }
    }
    for (const name of Object.keys(seen)) {
      if (!(name in commands)) lines.push(`${who} ${name}: not in the table`);
    }
  }
  return lines;
}
