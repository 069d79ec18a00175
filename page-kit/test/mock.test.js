// The mock bridge in a real browser: it reads calls as the program does and
// answers in the program's shapes, so a page built against it meets the same
// replies inside Orvane.
import assert from "node:assert/strict";
import { test } from "node:test";
import { kitSession } from "./browser.js";
import { mockShapes, shapeDifferences } from "./shapes.js";

const session = kitSession();

test("the tests' page through the mock gets the table's shape for every command", async () => {
  const shapes = await mockShapes(session.browser.context);
  assert.equal(Object.keys(shapes).length, 30);
  assert.deepEqual(shapeDifferences({ mock: shapes }), []);
});

test("raw calls are read as the program reads them", async () => {
  const page = await session.blankPage();
  const seen = await page.evaluate(async () => {
    const { installMockReader } = await import("/src/mock.js");
    installMockReader({ latencyMs: 1 });
    const got = [];
    window.app = { replies: Array.from({ length: 13 }, (_, i) => (reply) => { got[i] = reply; }) };
    const heard = {};
    // [label, method, argument text]; each answers into heard[label], or not.
    const calls = [
      ["plain", "GetAppName", JSON.stringify([0, JSON.stringify({ callbackName: "app.replies[0]" })])],
      ["case aside", "getappname", JSON.stringify([0, JSON.stringify({ callbackName: "app.replies[1]" })])],
      ["unknown", "NoSuchCommand", JSON.stringify([0, JSON.stringify({ callbackName: "app.replies[2]" })])],
      ["last name counts", "IsMuted", '[0,"{\\"callbackName\\":\\"nobody\\",\\"callbackName\\":\\"app.replies[3]\\"}"]'],
      ["unreadable arguments", "Encrypt", '[0,"{not json"]'],
      ["arguments not a text", "Encrypt", JSON.stringify([0, { callbackName: "app.replies[5]" }])],
      ["blank in the name", "GetMid", JSON.stringify([0, JSON.stringify({ callbackName: "app replies" })])],
      ["call in the name", "GetMid", JSON.stringify([0, JSON.stringify({ callbackName: "alert(1)" })])],
      ["non-ASCII name", "GetMid", JSON.stringify([0, JSON.stringify({ callbackName: "回复" })])],
      ["name too long", "GetMid", JSON.stringify([0, JSON.stringify({ callbackName: "a".repeat(257) })])],
      ["failure form", "Decrypt", JSON.stringify([0, JSON.stringify({ callbackName: "app.replies[10]", skey: "AAAA" })])],
      ["bad caller tag", "OpenChargeDialog", JSON.stringify([0, JSON.stringify({ callbackName: "app.replies[11]", from: "a b" })])],
      ["default when missing", "ReadRegDWORD", JSON.stringify([0, JSON.stringify({ callbackName: "app.replies[12]", rootkey: "HKCU", default: 7 })])],
    ];
    // Names no one can call still run the command: count the calls made.
    window.回复 = () => { heard.nonAscii = true; };
    for (const [, method, text] of calls) window.reader[method](text);
    await new Promise((r) => setTimeout(r, 50));
    return { replies: got, heard };
  });
  const r = seen.replies;
  const table = [
    ["plain", r[0], { code: 0, data: { GetAppName: "Orvane" } }],
    ["case aside", r[1], { code: 0, data: { GetAppName: "Orvane" } }],
    ["unknown", r[2], { code: 404 }],
    ["last name counts", r[3], { code: 0, data: { IsMuted: 0 } }],
    ["arguments not a text", r[5], undefined],
    ["failure form", r[10], { code: 0, data: { Decrypt: "" } }],
    ["bad caller tag", r[11], { code: 0, data: { OpenChargeDialog: 0 } }],
    ["default when missing", r[12], { code: 0, data: { ReadRegDWORD: 7 } }],
  ];
  for (const [what, got, expected] of table) assert.deepEqual(got, expected, what);
  // Only the replies above: the names the bridge cannot call get nothing.
  assert.equal(r.filter((x) => x !== undefined && x !== null).length, 7);
  assert.deepEqual(seen.heard, {});
});

test("answers, latency and failures can be set per command", async () => {
  const page = await session.mockedPage("{ latencyMs: 1 }");
  const seen = await page.evaluate(async () => {
    const { mock, reader } = window.kit;
    const time = async (run) => { const t = performance.now(); await run(); return performance.now() - t; };
    mock.set("GetAppVersion", { GetAppVersion: "9.9.9.9" });
    mock.set("IsFileExist", (args) => ({ IsFileExist: args.filepath.endsWith(".dll") ? 1 : 0 }));
    mock.latency(200, "GetMid");
    const out = {
      set: await reader.getAppVersion(),
      computed: [await reader.isFileExist({ filepath: "a.dll" }), await reader.isFileExist({ filepath: "a.txt" })],
      slow: await time(() => reader.getMid()),
      fast: await time(() => reader.getMid2()),
    };
    mock.set("GetAppVersion", undefined);
    out.restored = await reader.getAppVersion();
    mock.fail("GetMid2", "unknown");
    out.failed = await reader.getMid2().catch((e) => e.code);
    mock.fail("GetMid2", null);
    out.recovered = await reader.getMid2();
    out.badFailure = (() => { try { mock.fail("GetMid2", "sometimes"); return "accepted"; } catch { return "refused"; } })();
    out.badCommand = (() => { try { mock.set("NoSuch", {}); return "accepted"; } catch { return "refused"; } })();
    return out;
  });
  assert.deepEqual(seen.set, { GetAppVersion: "9.9.9.9" });
  assert.deepEqual(seen.computed, [{ IsFileExist: 1 }, { IsFileExist: 0 }]);
  assert.ok(seen.slow >= 190, `latency ${seen.slow}`);
  assert.ok(seen.fast < 150, `no latency ${seen.fast}`);
  assert.deepEqual(seen.restored, { GetAppVersion: "1.0.0.1" });
  assert.equal(seen.failed, "ORVANE_UNKNOWN_METHOD");
  assert.equal(typeof seen.recovered.GetMid2, "string");
  assert.equal(seen.badFailure, "refused");
  assert.equal(seen.badCommand, "refused");
});

test("the account follows the dialog, logout and pushes; Close acts after its reply", async () => {
  const page = await session.mockedPage("{ latencyMs: 1 }");
  const seen = await page.evaluate(async () => {
    const { mock, reader } = window.kit;
    const events = [];
    reader.onLogin((a) => events.push(["login", a.UserName, a.Logined]));
    reader.onLogout((a) => events.push(["logout", a.Logined]));
    const settle = () => new Promise((r) => setTimeout(r, 20));
    const status = async () => (await reader.getLoginStatus()).Logined;
    const out = { before: await status() };
    out.dialog = await reader.openLoginDialog();
    await settle();
    out.afterDialog = await status();
    out.logout = await reader.logout();
    await settle();
    out.afterLogout = await status();
    mock.pushLogin({ UserName: "乙", VID: "7" });
    await settle();
    out.afterPush = await reader.getLoginStatus();
    out.closedAtReply = await reader.close().then(() => mock.window.closed);
    await settle();
    out.closedAfter = mock.window.closed;
    out.events = events;
    return out;
  });
  assert.equal(seen.before, 0);
  assert.deepEqual(seen.dialog, { OpenLoginDialog: 1 });
  assert.equal(seen.afterDialog, 1);
  assert.deepEqual(seen.logout, { Logout: 1 });
  assert.equal(seen.afterLogout, 0);
  assert.deepEqual(seen.afterPush, { Logined: 1, UserName: "乙", VID: "7", UserAvatar: "" });
  assert.equal(seen.closedAtReply, false);
  assert.equal(seen.closedAfter, true);
  assert.deepEqual(seen.events, [["login", "积分达人", 1], ["logout", 0], ["login", "乙", 1]]);
});
