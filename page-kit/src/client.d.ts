// The page's side of the bridge: promise calls on window.reader, and the account pushes.
import type { Account, CallOptions, CommandArgs, CommandMethods, CommandName, CommandReply } from "./commands.js";
import { BridgeError, ErrorCode } from "./errors.js";

export { BridgeError, ErrorCode };
export type * from "./commands.js";

export declare const DEFAULT_TIMEOUT_MS: number;
export declare const MAX_ARGUMENT_BYTES: number;
export declare const LATE_REPLY_GRACE_MS: number;

export declare class Client {
  /** Resolves with the reply's data; rejects with a BridgeError naming the method. */
  call<K extends CommandName>(method: K, args: CommandArgs<K>, options?: CallOptions): Promise<CommandReply<K>>;
  call(method: string, args?: Record<string, unknown>, options?: CallOptions): Promise<unknown>;
  /** The command runs and nothing answers. */
  send<K extends CommandName>(method: K, args?: CommandArgs<K>): void;
  /** Every login push; returns a function that unsubscribes. */
  onLogin(fn: (account: Account) => void): () => void;
  /** Every logout push; returns a function that unsubscribes. */
  onLogout(fn: (account: Account) => void): () => void;
}
export interface Client extends CommandMethods {}

/** The client for this page's bridge; throws BridgeError (ErrorCode.NoBridge) where there is none. */
export declare function connect(global?: object): Client;
