// The page kit: the client for the program's bridge, and the table of its commands.
export { BridgeError, Client, DEFAULT_TIMEOUT_MS, ErrorCode, LATE_REPLY_GRACE_MS, MAX_ARGUMENT_BYTES, connect } from "./client.js";
export { accountPush, commandName, commands, shapeOf } from "./shapes.js";
export { isCallableName } from "./callback_name.js";
