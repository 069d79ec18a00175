// The one error class of the kit, and the codes a page can branch on.
export const ErrorCode = Object.freeze({
  // No bridge object "reader" here: an ordinary browser, or a frame the
  // program does not serve. A page can fall back to the mock.
  NoBridge: "ORVANE_NO_BRIDGE",
  // The program answered 404: it has no command of that name.
  UnknownMethod: "ORVANE_UNKNOWN_METHOD",
  // No answer within the call's time-out.
  Timeout: "ORVANE_TIMEOUT",
  // The argument text is longer than the program reads (16 MiB).
  TooLarge: "ORVANE_TOO_LARGE",
  // The bridge threw when handed the call, or the arguments are no object.
  CallFailed: "ORVANE_CALL_FAILED",
  // An answer that is no reply ({"code": number, ...}) or has another code.
  BadReply: "ORVANE_BAD_REPLY",
});

export class BridgeError extends Error {
  constructor(code, method, message, options) {
    super(message, options);
    this.name = "BridgeError";
    this.code = code;
    this.method = method;
  }
}
