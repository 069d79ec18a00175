// The table of the bridge's commands, as the client, the mock and the tests read it.
import type { CommandName } from "./commands.js";

export type JsonType = "string" | "number";
export interface CommandEntry {
  readonly args: Readonly<Record<string, JsonType | "string?" | "number?">>;
  readonly reply: Readonly<Record<string, JsonType>> | null;
  readonly badInput: "nothing" | "failure" | null;
  readonly afterReply?: true;
  readonly timeoutMs?: number;
}
export declare const commands: Readonly<Record<CommandName, CommandEntry>>;
export declare const accountPush: Readonly<Record<string, JsonType>>;
export declare const loginListener: "_OnUserLoginCallback_listener";
export declare const logoutListener: "_OnUserLogoutCallback_listener";
export declare function commandName(method: string): CommandName | undefined;
export declare function shapeOf(data: object | undefined): Record<string, string> | null;
