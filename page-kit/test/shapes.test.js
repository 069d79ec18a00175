// The shape comparison itself: it must name every way a reply can differ
// from the table, or a passing comparison proves nothing.
import assert from "node:assert/strict";
import { test } from "node:test";
import { commands, shapeOf } from "../src/shapes.js";
import { shapeDifferences } from "./shapes.js";

// What a page sees when every command answers as the table says.
function asTable() {
  return Object.fromEntries(Object.entries(commands).map(([name, entry]) => [name, { code: 0, shape: entry.reply }]));
}

test("replies as the table says give no differences", () => {
  assert.deepEqual(shapeDifferences({ program: asTable(), mock: asTable() }), []);
});

test("each kind of difference is named with who saw it and the command", () => {
  const cases = [
    ["a member's type", (s) => { s.GetWindowState.shape = { iconic: "number", focus: "string" }; }, "program GetWindowState:"],
    ["a member missing", (s) => { s.GetSystemInfo.shape = { OSVersion: "string" }; }, "program GetSystemInfo:"],
    ["a member too many", (s) => { s.IsMuted.shape = { IsMuted: "number", Extra: "string" }; }, "program IsMuted:"],
    ["data on a short reply", (s) => { s.Close.shape = {}; }, "program Close:"],
    ["no data where some is due", (s) => { s.GetMid.shape = null; }, "program GetMid:"],
    ["another code", (s) => { s.Show.code = 404; }, "program Show:"],
    ["no answer", (s) => { delete s.Encrypt; }, "program Encrypt: no answer"],
    ["a command the table lacks", (s) => { s.Reboot = { code: 0, shape: null }; }, "program Reboot: not in the table"],
  ];
  for (const [what, change, named] of cases) {
    const seen = asTable();
    change(seen);
    const lines = shapeDifferences({ program: seen, mock: asTable() });
    assert.equal(lines.length, 1, `${what}: ${lines.join("; ")}`);
    assert.ok(lines[0].startsWith(named), `${what}: ${lines[0]}`);
  }
});

test("shapes are JSON types, not values", () => {
  assert.deepEqual(shapeOf({ a: "", b: 0, c: null, d: [], e: {}, f: true }),
    { a: "string", b: "number", c: "null", d: "array", e: "object", f: "boolean" });
  assert.equal(shapeOf(undefined), null);
});
