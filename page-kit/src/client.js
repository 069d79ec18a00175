// The page's side of the bridge: each call on window.reader as a promise that
// always settles, and the account pushes as subscriptions.
import { BridgeError, ErrorCode } from "./errors.js";
import { commandName, commands, loginListener, logoutListener } from "./shapes.js";

export { BridgeError, ErrorCode };

export const DEFAULT_TIMEOUT_MS = 5000;
// The program reads argument texts up to this many bytes of UTF-8; a longer
// one gets the command's failure form, which a page would take for an answer.
export const MAX_ARGUMENT_BYTES = 16 * 1024 * 1024;
// A reply that comes after its time-out still finds a quiet function for this
// long, so the program's script does not throw in the page.
export const LATE_REPLY_GRACE_MS = 60 * 1000;

// Callbacks in flight live on one global object, named "<holder>.c<serial>":
// a plain script path, as the bridge requires of a callback name.
const HOLDER = "__orvaneKit";

function holderOf(global) {
  let holder = global[HOLDER];
  if (!holder || typeof holder !== "object") {
    holder = { next: 0, replies: {} };
    Object.defineProperty(global, HOLDER, { value: holder, configurable: true });
  }
  return holder;
}

function utf8Length(text) {
  // Most texts are far below the bound: count only when it may matter.
  if (text.length * 3 <= MAX_ARGUMENT_BYTES) return text.length;
  return new TextEncoder().encode(text).length;
}

function isPlainObject(value) {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

// One subscription point per push: the page function the program calls,
// kept as a property whose setter keeps whatever the page assigns, so that a
// listener the page defines before or after subscribing is called too.
class PushPoint {
  constructor(global, name) {
    this.subscribers = new Set();
    this.pageListener = null;
    this.dispatching = false;
    const existing = Object.getOwnPropertyDescriptor(global, name);
    const earlier = global[name];
    if (typeof earlier === "function") this.pageListener = earlier;
    const dispatch = (account) => this.dispatch(account);
    if (existing && !existing.configurable) {
      // Someone fixed the name: chain with what is there, as a plain page would.
      if (existing.writable) global[name] = dispatch;
      return;
    }
    Object.defineProperty(global, name, {
      configurable: true,
      enumerable: true,
      get: () => dispatch,
      set: (value) => {
        if (value !== dispatch) this.pageListener = typeof value === "function" ? value : null;
      },
    });
  }

  dispatch(account) {
    // A page listener that calls the listener it found (ours) before it came
    // must not bring the push round again.
    if (this.dispatching) return;
    this.dispatching = true;
    try {
      for (const listener of [this.pageListener, ...this.subscribers]) {
        if (!listener) continue;
        try {
          listener(account);
        } catch (error) {
          // One listener's fault must not keep the push from the others.
          setTimeout(() => { throw error; });
        }
      }
    } finally {
      this.dispatching = false;
    }
  }

  subscribe(fn) {
    if (typeof fn !== "function") throw new TypeError("a push listener must be a function");
    this.subscribers.add(fn);
    return () => this.subscribers.delete(fn);
  }
}

export class Client {
  constructor(global, bridge) {
    this.global = global;
    this.bridge = bridge;
    this.holder = holderOf(global);
  }

  // Calls method with args (an object); resolves with the reply's data
  // (undefined for the short reply), rejects with a BridgeError.
  call(method, args = {}, options = {}) {
    return new Promise((resolve, reject) => {
      const fail = (code, message, cause) =>
        reject(new BridgeError(code, method, `${method}: ${message}`, cause === undefined ? undefined : { cause }));
      if (typeof method !== "string" || method === "") {
        fail(ErrorCode.CallFailed, "a command is named by a non-empty text");
        return;
      }
      if (!isPlainObject(args)) {
        fail(ErrorCode.CallFailed, "arguments are one object of named members");
        return;
      }
      const known = commands[commandName(method)];
      const timeout = options?.timeout ?? known?.timeoutMs ?? DEFAULT_TIMEOUT_MS;
      // A time-out that is no number would leave the call waiting for ever.
      if (typeof timeout !== "number" || Number.isNaN(timeout) || timeout < 0) {
        fail(ErrorCode.CallFailed, "a time-out is a number of milliseconds (Infinity waits for ever)");
        return;
      }
      const holder = this.holder;
      const id = "c" + ++holder.next;
      const callbackName = `${HOLDER}.replies.${id}`;
      // Last, so that it wins over a member of the same name: the bridge
      // takes the last one.
      let text;
      try {
        text = JSON.stringify([0, JSON.stringify({ ...args, callbackName })]);
      } catch (error) {
        fail(ErrorCode.CallFailed, "arguments cannot be written as JSON", error);
        return;
      }
      if (utf8Length(text) > MAX_ARGUMENT_BYTES) {
        fail(ErrorCode.TooLarge, `arguments over ${MAX_ARGUMENT_BYTES} bytes are not read by the program`);
        return;
      }
      let timer;
      holder.replies[id] = (reply) => {
        clearTimeout(timer);
        delete holder.replies[id];
        if (!reply || typeof reply !== "object" || typeof reply.code !== "number") {
          fail(ErrorCode.BadReply, "the answer is no reply");
        } else if (reply.code === 0) {
          resolve(reply.data);
        } else if (reply.code === 404) {
          fail(ErrorCode.UnknownMethod, "the program has no such command (404)");
        } else {
          fail(ErrorCode.BadReply, `the reply's code is ${reply.code}`);
        }
      };
      if (Number.isFinite(timeout)) {
        timer = setTimeout(() => {
          // A quiet catcher for the late reply, gone when it comes or after a while.
          const catcher = () => {
            clearTimeout(grace);
            if (holder.replies[id] === catcher) delete holder.replies[id];
          };
          const grace = setTimeout(catcher, LATE_REPLY_GRACE_MS);
          holder.replies[id] = catcher;
          fail(ErrorCode.Timeout, `no reply within ${timeout} ms`);
        }, timeout);
      }
      try {
        this.bridge[method](text);
      } catch (error) {
        clearTimeout(timer);
        delete holder.replies[id];
        fail(ErrorCode.CallFailed, "the bridge refused the call", error);
      }
    });
  }

  // Calls method without a callback: the command runs and nothing answers
  // (how a page closes the window or ends a drag without waiting).
  send(method, args = {}) {
    if (!isPlainObject(args)) throw new BridgeError(ErrorCode.CallFailed, method, `${method}: arguments are one object`);
    const { callbackName: _ignored, ...rest } = args;
    const text = JSON.stringify([0, JSON.stringify(rest)]);
    if (utf8Length(text) > MAX_ARGUMENT_BYTES) {
      throw new BridgeError(ErrorCode.TooLarge, method, `${method}: arguments over ${MAX_ARGUMENT_BYTES} bytes are not read by the program`);
    }
    this.bridge[method](text);
  }

  // fn(account) for every login push; returns a function that unsubscribes.
  onLogin(fn) { return this.pushPoint(loginListener).subscribe(fn); }
  // fn(account) for every logout push; returns a function that unsubscribes.
  onLogout(fn) { return this.pushPoint(logoutListener).subscribe(fn); }

  pushPoint(name) {
    // Shared by every client of the page: one property per push.
    const points = (this.holder.pushes ??= {});
    return (points[name] ??= new PushPoint(this.global, name));
  }
}

// One typed wrapper per command, named as the command with a small first
// letter: client.getLoginStatus(), client.encrypt({ plaintext, signdata }).
for (const name of Object.keys(commands)) {
  const wrapper = name[0].toLowerCase() + name.slice(1);
  Client.prototype[wrapper] = function (args, options) {
    return this.call(name, args ?? {}, options);
  };
}

// The client for this page's bridge; throws BridgeError with code
// ErrorCode.NoBridge where there is no bridge object "reader".
export function connect(global = globalThis) {
  // Only a look-up, never a call: the program's reader answers any name.
  const bridge = global.reader;
  if (!bridge || (typeof bridge !== "object" && typeof bridge !== "function")) {
    throw new BridgeError(ErrorCode.NoBridge, null,
      "no bridge object \"reader\" here: the page runs outside Orvane (the mock bridge stands in for it)");
  }
  return new Client(global, bridge);
}
