// The one error class of the kit, and the codes a page can branch on.
export declare const ErrorCode: {
  /** No bridge object "reader" here: fall back, e.g. to the mock bridge. */
  readonly NoBridge: "ORVANE_NO_BRIDGE";
  /** The program has no command of that name (404). */
  readonly UnknownMethod: "ORVANE_UNKNOWN_METHOD";
  /** No reply within the call's time-out. */
  readonly Timeout: "ORVANE_TIMEOUT";
  /** Argument text over 16 MiB, which the program does not read. */
  readonly TooLarge: "ORVANE_TOO_LARGE";
  /** The bridge threw, or the arguments are no object. */
  readonly CallFailed: "ORVANE_CALL_FAILED";
  /** An answer that is no reply, or a code other than 0 and 404. */
  readonly BadReply: "ORVANE_BAD_REPLY";
};
export type ErrorCodeValue = (typeof ErrorCode)[keyof typeof ErrorCode];

export declare class BridgeError extends Error {
  constructor(code: ErrorCodeValue, method: string | null, message: string, options?: { cause?: unknown });
  readonly name: "BridgeError";
  readonly code: ErrorCodeValue;
  /** The command called; null when there was no bridge to call. */
  readonly method: string | null;
}
