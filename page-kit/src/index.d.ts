// The page kit: the client for the program's bridge, and the table of its commands.
export * from "./client.js";
export { accountPush, commandName, commands, shapeOf } from "./shapes.js";
export { isCallableName } from "./callback_name.js";
