// A stand-in for the program's bridge object in an ordinary browser.
import type { Account, CommandArgs, CommandName, CommandReply } from "./commands.js";

export type Failure = "unknown" | "silent" | "throw";
export declare const defaultAccount: Readonly<Account>;

export declare class MockBridge {
  constructor(global?: object, options?: MockOptions);
  /** The object the page sees as window.reader. */
  readonly reader: Record<string, (argumentText: string) => void>;
  /** Every call received: its method and the arguments as read (null when unreadable). */
  readonly calls: Array<{ method: string; args: Record<string, unknown> | null }>;
  account: Account;
  readonly window: { shown: boolean; minimized: boolean; dragging: boolean; closed: boolean; width: number; height: number };
  install(): this;
  uninstall(): void;
  set<K extends CommandName>(command: K, data: CommandReply<K> | ((args: Partial<CommandArgs<K>>, mock: MockBridge) => CommandReply<K>) | undefined): this;
  latency(ms: number, command?: CommandName): this;
  fail(command: CommandName, how: Failure | null): this;
  pushLogin(account?: Partial<Account>): void;
  pushLogout(): void;
}

export interface MockOptions {
  global?: object;
  /** Milliseconds before each reply (10). */
  latencyMs?: number;
  /** Logged in from the start with this account. */
  account?: Partial<Account>;
}

export declare function installMockReader(options?: MockOptions): MockBridge;
