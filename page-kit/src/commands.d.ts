// The bridge's thirty commands, typed: arguments, the reply's data, and how each behaves.

/** No arguments: the command reads none. */
export type NoArgs = Record<string, never>;

/** What GetLoginStatus answers and every login and logout push carries. */
export interface Account {
  /** 1 while someone is logged in. */
  Logined: number;
  UserName: string;
  VID: string;
  /** The avatar file as Base64; "" over 4 MiB, or when it is no image. */
  UserAvatar: string;
}

/** A registry value the page reads: "HKCU", "HKLM", "HKCR", "HKU" or their long names. */
export interface RegistryPlace {
  rootkey: string;
  subkey: string;
  valuename: string;
}

/**
 * Every command. `reply` is the reply's data (void: the short reply, no data);
 * `afterReply`: the command's work follows its reply; `badInput`: "nothing" when
 * bad arguments do nothing and still get the short reply, "failure" when they get
 * the reply's failure form, null when the command takes no arguments.
 */
export interface Commands {
  /** Shows the window at width x height; force_rb: 1 puts it at the screen's bottom right. */
  Show: { args: { width: number; height: number; force_rb?: number }; reply: void; afterReply: false; badInput: "nothing" };
  /** "width,height" of the screen at 96 DPI. */
  GetScreenSize: { args: NoArgs; reply: { GetScreenSize: string }; afterReply: false; badInput: null };
  GetWindowState: { args: NoArgs; reply: { iconic: number; focus: number }; afterReply: false; badInput: null };
  /** The window follows the pointer until MoveEnd. */
  MoveStart: { args: NoArgs; reply: void; afterReply: false; badInput: null };
  MoveEnd: { args: NoArgs; reply: void; afterReply: false; badInput: null };
  GetAppName: { args: NoArgs; reply: { GetAppName: string }; afterReply: false; badInput: null };
  GetAppVersion: { args: NoArgs; reply: { GetAppVersion: string }; afterReply: false; badInput: null };
  Minimize: { args: NoArgs; reply: void; afterReply: false; badInput: null };
  /** Answers first; the window closes after its reply. */
  Close: { args: NoArgs; reply: void; afterReply: true; badInput: null };
  GetMid2: { args: NoArgs; reply: { GetMid2: string }; afterReply: false; badInput: null };
  GetMid: { args: NoArgs; reply: { GetMid: string }; afterReply: false; badInput: null };
  /** Only http: and https: links, at most 8192 characters, in the maker's or the system's browser. */
  OpenUrl: { args: { url: string }; reply: void; afterReply: false; badInput: "nothing" };
  /** Starts the suite's feedback tool with these parameters. */
  Feedback: { args: { cmd: string }; reply: void; afterReply: false; badInput: "nothing" };
  /** Starts a program of the suite's folder signed by the maker; anything else is refused silently. */
  RunCmd: { args: { cmd: string }; reply: void; afterReply: false; badInput: "nothing" };
  /** 1 when the file or folder exists; the path may begin with %VelSafe%. */
  IsFileExist: { args: { filepath: string }; reply: { IsFileExist: number }; afterReply: false; badInput: "failure" };
  GetFileVersion: { args: { filepath: string }; reply: { GetFileVersion: string }; afterReply: false; badInput: "failure" };
  /** "default" when the value is missing. */
  ReadRegDWORD: { args: RegistryPlace & { default?: number }; reply: { ReadRegDWORD: number }; afterReply: false; badInput: "failure" };
  /** "default" when the value is missing. Values over 2^53 lose digits in a script's number. */
  ReadRegQWORD: { args: RegistryPlace & { default?: number }; reply: { ReadRegQWORD: number }; afterReply: false; badInput: "failure" };
  ReadRegSZ: { args: RegistryPlace; reply: { ReadRegSZ: string }; afterReply: false; badInput: "failure" };
  GetLoginStatus: { args: NoArgs; reply: Account; afterReply: false; badInput: null };
  /** The suite's modal login dialog: answers when it closes, so it waits long. */
  OpenLoginDialog: { args: NoArgs; reply: { OpenLoginDialog: number }; afterReply: false; badInput: null };
  /** Logs out; the program notes the call after answering. */
  Logout: { args: NoArgs; reply: { Logout: number }; afterReply: true; badInput: null };
  /** 1 when the suite's panel was started; a tag with blanks, quotes, "\" or over 256 characters starts nothing. */
  OpenChargeDialog: { args: { from: string }; reply: { OpenChargeDialog: number }; afterReply: false; badInput: "failure" };
  OpenVipEquityPage: { args: { from: string }; reply: { OpenVipEquityPage: number }; afterReply: false; badInput: "failure" };
  /** A desktop link to the program named name ("Orvane"), with param as its arguments. */
  CreateShortcut: { args: { name?: string; param?: string }; reply: void; afterReply: false; badInput: "nothing" };
  /** plaintext is Base64; answers Base64 q and skey and the upper-case hex sign. */
  Encrypt: { args: { plaintext: string; signdata: string }; reply: { q: string; skey: string; sign: string }; afterReply: false; badInput: "failure" };
  /** The Base64 of what it opens, or "". */
  Decrypt: { args: { skey: string; q: string }; reply: { Decrypt: string }; afterReply: false; badInput: "failure" };
  GetSystemInfo: {
    args: NoArgs;
    reply: { OSVersion: string; ScreenSize: string; Mid: string; Mid2: string; AppVersion: string };
    afterReply: false;
    badInput: null;
  };
  IsMuted: { args: NoArgs; reply: { IsMuted: number }; afterReply: false; badInput: null };
  /** State is Base64 of the state's ANSI bytes; both "" without the suite's module. */
  GetMiniEnvState: { args: NoArgs; reply: { State: string; CipheredState: string }; afterReply: false; badInput: null };
}

export type CommandName = keyof Commands;
export type CommandArgs<K extends CommandName> = Commands[K]["args"];
export type CommandReply<K extends CommandName> = Commands[K]["reply"];
/** The commands whose work follows their reply. */
export type ActsAfterReply = { [K in CommandName]: Commands[K]["afterReply"] extends true ? K : never }[CommandName];
/** The commands that answer nothing particular to bad arguments: only the short reply. */
export type AnswersNothingForBadInput = { [K in CommandName]: Commands[K]["badInput"] extends "nothing" ? K : never }[CommandName];

export interface CallOptions {
  /** Milliseconds before the call is rejected with ErrorCode.Timeout; Infinity waits for ever. */
  timeout?: number;
}

/** One method per command, named with a small first letter: getLoginStatus(), encrypt({...}). */
export type CommandMethods = {
  [K in CommandName as Uncapitalize<K>]: {} extends CommandArgs<K>
    ? (args?: CommandArgs<K>, options?: CallOptions) => Promise<CommandReply<K>>
    : (args: CommandArgs<K>, options?: CallOptions) => Promise<CommandReply<K>>;
};
