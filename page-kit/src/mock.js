// A stand-in for the program's bridge object "reader" in an ordinary
// browser: it reads calls as the program does and answers each command with
// the reply shapes the program gives, so a page can be built and tested on
// any machine.
import { isCallableName, resolveCallable } from "./callback_name.js";
import { commandName, commands, loginListener, logoutListener } from "./shapes.js";

const MAX_ARGUMENT_BYTES = 16 * 1024 * 1024;

// The account that OpenLoginDialog logs in when the page names none.
export const defaultAccount = Object.freeze({ Logined: 1, UserName: "积分达人", VID: "100200300", UserAvatar: "" });
const loggedOut = Object.freeze({ Logined: 0, UserName: "", VID: "", UserAvatar: "" });

// A caller tag the suite's tools take: what the program accepts.
function isCallerTag(from) {
  return typeof from === "string" && from.length >= 1 && from.length <= 256 && !/[\s\u0000-\u001f"\\]/.test(from);
}

function text(args, name) {
  return typeof args[name] === "string" ? args[name].trim() : "";
}

function wholeNumber(value) {
  return typeof value === "number" && Number.isInteger(value) ? value : undefined;
}

// Texts that look like the program's but open nowhere: the mock holds no key.
function fakeBase64(length, seed) {
  const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  let out = "";
  let x = seed >>> 0 || 1;
  for (let i = 0; i < length; ++i) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    out += alphabet[(x >>> 16) & 63];
  }
  return out;
}
function fakeHex(seed) {
  let out = "";
  let x = seed >>> 0 || 7;
  for (let i = 0; i < 32; ++i) {
    x = (Math.imul(x, 1664525) + 1013904223) >>> 0;
    out += "0123456789ABCDEF"[(x >>> 24) & 15];
  }
  return out;
}
function seedOf(value) {
  let h = 2166136261;
  for (let i = 0; i < value.length; ++i) h = Math.imul(h ^ value.charCodeAt(i), 16777619);
  return h >>> 0;
}

// The default answers: data as the program gives it, from the call's
// arguments and the mock's state.
const answers = {
  Show(args, mock) {
    if (wholeNumber(args.width) !== undefined && wholeNumber(args.height) !== undefined) {
      mock.window.width = args.width;
      mock.window.height = args.height;
    }
    mock.window.shown = true;
    mock.window.minimized = false;
  },
  GetScreenSize: () => ({ GetScreenSize: "1920,1080" }),
  GetWindowState: (args, mock) => ({ iconic: mock.window.minimized ? 1 : 0, focus: mock.window.minimized ? 0 : 1 }),
  MoveStart(args, mock) { mock.window.dragging = true; },
  MoveEnd(args, mock) { mock.window.dragging = false; },
  GetAppName: () => ({ GetAppName: "Orvane" }),
  GetAppVersion: () => ({ GetAppVersion: "1.0.0.1" }),
  Minimize(args, mock) { mock.window.minimized = true; },
  Close: () => undefined,
  GetMid2: () => ({ GetMid2: "5D2C9C412F7B8D0E6A933A8E6F104B7E" }),
  GetMid: () => ({ GetMid: "3A8E6F105D2C4B7E9C412F7B8D0E6A93" }),
  OpenUrl: () => undefined,
  Feedback: () => undefined,
  RunCmd: () => undefined,
  IsFileExist: (args) => ({ IsFileExist: text(args, "filepath") ? 1 : 0 }),
  GetFileVersion: (args) => ({ GetFileVersion: text(args, "filepath") ? "13.0.0.1200" : "" }),
  ReadRegDWORD: (args) => ({ ReadRegDWORD: typeof args.rootkey === "string" ? wholeNumber(args.default) ?? 0 : 0 }),
  ReadRegQWORD: (args) => ({ ReadRegQWORD: typeof args.rootkey === "string" ? wholeNumber(args.default) ?? 0 : 0 }),
  ReadRegSZ: () => ({ ReadRegSZ: "" }),
  GetLoginStatus: (args, mock) => ({ ...mock.account }),
  OpenLoginDialog(args, mock) {
    mock.afterReply(() => mock.pushLogin());
    return { OpenLoginDialog: 1 };
  },
  Logout(args, mock) {
    mock.afterReply(() => mock.pushLogout());
    return { Logout: 1 };
  },
  OpenChargeDialog: (args) => ({ OpenChargeDialog: isCallerTag(args.from) ? 1 : 0 }),
  OpenVipEquityPage: (args) => ({ OpenVipEquityPage: isCallerTag(args.from) ? 1 : 0 }),
  CreateShortcut: () => undefined,
  Encrypt(args, mock, valid) {
    if (!valid) return { q: "", skey: "", sign: "" };
    const plaintext = text(args, "plaintext");
    const seed = seedOf(plaintext + "\u0000" + text(args, "signdata"));
    // As long as AES-CBC with PKCS#7 padding makes it.
    const bytes = Math.floor((plaintext.length * 3) / 4 / 16 + 1) * 16;
    return { q: fakeBase64(Math.ceil(bytes / 3) * 4, seed), skey: fakeBase64(342, seed ^ 0x5a) + "==", sign: fakeHex(seed) };
  },
  Decrypt: (args) => ({ Decrypt: text(args, "skey") && text(args, "q") ? "6K6i5Y2V5bey5YWR5o2i" : "" }),
  GetSystemInfo: () => ({
    OSVersion: "10.0.19045",
    ScreenSize: "1920,1080",
    Mid: "3A8E6F105D2C4B7E9C412F7B8D0E6A93",
    Mid2: "5D2C9C412F7B8D0E6A933A8E6F104B7E",
    AppVersion: "1.0.0.1",
  }),
  IsMuted: () => ({ IsMuted: 0 }),
  GetMiniEnvState: () => ({ State: "yNL2wdS0zKw=", CipheredState: "9F2C41D07A" }),
};

// The bridge's reading of an argument text: a JSON array whose element 1 is
// the text of a JSON object; anything else is arguments it cannot read.
function readArguments(argumentText) {
  try {
    const outer = JSON.parse(argumentText);
    if (!Array.isArray(outer) || outer.length < 2 || typeof outer[1] !== "string") return null;
    const inner = JSON.parse(outer[1]);
    return inner !== null && typeof inner === "object" && !Array.isArray(inner) ? inner : null;
  } catch {
    return null;
  }
}

export class MockBridge {
  constructor(global = globalThis, options = {}) {
    this.global = global;
    this.latencyMs = options.latencyMs ?? 10;
    this.commandLatency = new Map();
    this.overrides = new Map();
    this.failures = new Map();
    this.calls = [];
    this.account = { ...loggedOut, ...(options.account ?? {}) };
    this.window = { shown: false, minimized: false, dragging: false, closed: false, width: 0, height: 0 };
    this.pendingAfterReply = null;
    const methods = new Map();
    // Like the program's object: any name is a method, unknown ones get 404.
    this.reader = new Proxy(Object.create(null), {
      get: (target, method) => {
        if (typeof method !== "string") return undefined;
        if (!methods.has(method)) methods.set(method, (argumentText) => this.receive(method, argumentText));
        return methods.get(method);
      },
      has: (target, method) => typeof method === "string",
      set: () => false,
      deleteProperty: () => false,
    });
  }

  // Puts the mock where a page looks for the bridge; returns this.
  install() {
    Object.defineProperty(this.global, "reader", { value: this.reader, configurable: true, writable: false });
    return this;
  }

  uninstall() {
    if (this.global.reader === this.reader) delete this.global.reader;
  }

  // The reply data for command: an object, or a function (args, mock) that
  // answers it; undefined restores the default.
  set(command, data) {
    const name = this.known(command);
    if (data === undefined) this.overrides.delete(name);
    else this.overrides.set(name, data);
    return this;
  }

  // Delay before a reply, for every command or for one.
  latency(ms, command) {
    if (command === undefined) this.latencyMs = ms;
    else this.commandLatency.set(this.known(command), ms);
    return this;
  }

  // How command fails: "unknown" answers 404, "silent" answers nothing,
  // "throw" makes the bridge throw at the call; null ends the failure.
  fail(command, how) {
    const name = this.known(command);
    if (how === null || how === undefined) this.failures.delete(name);
    else if (["unknown", "silent", "throw"].includes(how)) this.failures.set(name, how);
    else throw new TypeError(`unknown failure "${how}"`);
    return this;
  }

  // A login push with the account given (the default account otherwise).
  pushLogin(account = defaultAccount) {
    this.account = { ...loggedOut, ...account, Logined: 1 };
    this.push(loginListener, this.account);
  }

  // A logout push: the program tells the page who was logged in, now out.
  pushLogout() {
    this.account = { ...loggedOut };
    this.push(logoutListener, this.account);
  }

  // Work that follows the reply being handed to the page (Close, Logout).
  afterReply(action) {
    this.pendingAfterReply = action;
  }

  known(command) {
    const name = commandName(command);
    if (!name) throw new TypeError(`no command "${command}"`);
    return name;
  }

  push(listener, account) {
    const data = JSON.parse(JSON.stringify(account));
    setTimeout(() => {
      const fn = this.global[listener];
      if (typeof fn === "function") fn(data);
    }, 0);
  }

  receive(method, argumentText) {
    const textArgument = argumentText === undefined || argumentText === null ? "" : String(argumentText);
    const name = commandName(method);
    const failure = name && this.failures.get(name);
    if (failure === "throw") throw new Error(`mock bridge: ${method} failed`);
    const tooLong = new TextEncoder().encode(textArgument).length > MAX_ARGUMENT_BYTES;
    const parsed = readArguments(textArgument);
    const args = parsed && !tooLong ? parsed : {};
    this.calls.push({ method, args: parsed ?? null });
    const callbackName = parsed && typeof parsed.callbackName === "string" ? parsed.callbackName : "";
    this.pendingAfterReply = null;
    let reply;
    if (!name || failure === "unknown") {
      reply = { code: 404 };
    } else {
      if (name === "Close") this.afterReply(() => { this.window.closed = true; });
      const override = this.overrides.get(name);
      const data = override === undefined
        ? answers[name](args, this, parsed !== null && !tooLong)
        : typeof override === "function" ? override(args, this) : override;
      reply = data === undefined ? { code: 0 } : { code: 0, data };
    }
    const after = this.pendingAfterReply;
    this.pendingAfterReply = null;
    const answered = failure !== "silent" && isCallableName(callbackName);
    const delay = this.commandLatency.get(name) ?? this.latencyMs;
    setTimeout(() => {
      if (answered) {
        // Through JSON, as the program's reply script would carry it.
        const target = resolveCallable(this.global, callbackName);
        if (target) target.fn.call(target.owner, JSON.parse(JSON.stringify(reply)));
      }
      // The page's reply handlers run before the command's work that follows.
      if (after) setTimeout(after, 0);
    }, delay);
  }
}

// A mock bridge put where the page looks for "reader"; the page's own scripts
// then run as they would inside the program.
export function installMockReader(options = {}) {
  return new MockBridge(options.global ?? globalThis, options).install();
}

export { commands };
