// The bridge's thirty commands as the program answers them: arguments, the
// members of the reply's data, and how each behaves. The client, the mock and
// the tests all read this one table.
//
// args:       name -> "string" | "number"; a trailing "?" marks a member the
//             command does without.
// reply:      member -> JSON type of the reply's data; null for the short
//             reply {"code":0}, which carries no data.
// afterReply: the command's work follows its reply (the page hears the answer
//             before the window closes or the suite is told).
// badInput:   "nothing": bad arguments do nothing and still get the short
//             reply, so a page cannot tell; "failure": the reply's failure
//             form (empty texts, 0, the "default" given); null: no arguments.
// timeoutMs:  a longer wait than the client's default, for commands that
//             wait on the user or carry large texts.
export const commands = Object.freeze({
  Show: { args: { width: "number", height: "number", force_rb: "number?" }, reply: null, badInput: "nothing" },
  GetScreenSize: { args: {}, reply: { GetScreenSize: "string" }, badInput: null },
  GetWindowState: { args: {}, reply: { iconic: "number", focus: "number" }, badInput: null },
  MoveStart: { args: {}, reply: null, badInput: null },
  MoveEnd: { args: {}, reply: null, badInput: null },
  GetAppName: { args: {}, reply: { GetAppName: "string" }, badInput: null },
  GetAppVersion: { args: {}, reply: { GetAppVersion: "string" }, badInput: null },
  Minimize: { args: {}, reply: null, badInput: null },
  Close: { args: {}, reply: null, badInput: null, afterReply: true },
  GetMid2: { args: {}, reply: { GetMid2: "string" }, badInput: null },
  GetMid: { args: {}, reply: { GetMid: "string" }, badInput: null },
  OpenUrl: { args: { url: "string" }, reply: null, badInput: "nothing" },
  Feedback: { args: { cmd: "string" }, reply: null, badInput: "nothing" },
  RunCmd: { args: { cmd: "string" }, reply: null, badInput: "nothing" },
  IsFileExist: { args: { filepath: "string" }, reply: { IsFileExist: "number" }, badInput: "failure" },
  GetFileVersion: { args: { filepath: "string" }, reply: { GetFileVersion: "string" }, badInput: "failure" },
  ReadRegDWORD: {
    args: { rootkey: "string", subkey: "string", valuename: "string", default: "number?" },
    reply: { ReadRegDWORD: "number" }, badInput: "failure",
  },
  ReadRegQWORD: {
    args: { rootkey: "string", subkey: "string", valuename: "string", default: "number?" },
    reply: { ReadRegQWORD: "number" }, badInput: "failure",
  },
  ReadRegSZ: { args: { rootkey: "string", subkey: "string", valuename: "string" }, reply: { ReadRegSZ: "string" }, badInput: "failure" },
  GetLoginStatus: {
    args: {}, reply: { Logined: "number", UserName: "string", VID: "string", UserAvatar: "string" }, badInput: null,
  },
  // Modal: answers when the user closes the suite's login dialog.
  OpenLoginDialog: { args: {}, reply: { OpenLoginDialog: "number" }, badInput: null, timeoutMs: 10 * 60 * 1000 },
  Logout: { args: {}, reply: { Logout: "number" }, badInput: null, afterReply: true },
  OpenChargeDialog: { args: { from: "string" }, reply: { OpenChargeDialog: "number" }, badInput: "failure" },
  OpenVipEquityPage: { args: { from: "string" }, reply: { OpenVipEquityPage: "number" }, badInput: "failure" },
  CreateShortcut: { args: { name: "string?", param: "string?" }, reply: null, badInput: "nothing" },
  // Up to 16 MiB of text crosses the runtime each way.
  Encrypt: {
    args: { plaintext: "string", signdata: "string" }, reply: { q: "string", skey: "string", sign: "string" },
    badInput: "failure", timeoutMs: 60 * 1000,
  },
  Decrypt: { args: { skey: "string", q: "string" }, reply: { Decrypt: "string" }, badInput: "failure", timeoutMs: 60 * 1000 },
  GetSystemInfo: {
    args: {},
    reply: { OSVersion: "string", ScreenSize: "string", Mid: "string", Mid2: "string", AppVersion: "string" },
    badInput: null,
  },
  IsMuted: { args: {}, reply: { IsMuted: "number" }, badInput: null },
  GetMiniEnvState: { args: {}, reply: { State: "string", CipheredState: "string" }, badInput: null },
});

// What every login and logout push carries, as GetLoginStatus answers it.
export const accountPush = Object.freeze({ Logined: "number", UserName: "string", VID: "string", UserAvatar: "string" });

// The page functions the program calls with each push.
export const loginListener = "_OnUserLoginCallback_listener";
export const logoutListener = "_OnUserLogoutCallback_listener";

// The command of that name, matched as the bridge matches it (case aside).
const byFoldedName = new Map(Object.keys(commands).map((name) => [name.toLowerCase(), name]));
export function commandName(method) {
  return typeof method === "string" ? byFoldedName.get(method.toLowerCase()) : undefined;
}

// The shape of a reply's data as the table writes it: member -> JSON type.
export function shapeOf(data) {
  if (data === undefined) return null;
  const shape = {};
  for (const [member, value] of Object.entries(data)) {
    shape[member] = value === null ? "null" : Array.isArray(value) ? "array" : typeof value;
  }
  return shape;
}
