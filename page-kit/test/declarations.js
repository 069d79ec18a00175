// TypeScript that holds the typed declarations to the kit's table: one exact
// type comparison per command and trait, which tsc must accept.
import { commands } from "../src/shapes.js";

const header = (commandsModule) => `import type { Commands } from ${JSON.stringify(commandsModule)};
type Equal<A, B> = (<T>() => T extends A ? 1 : 2) extends (<T>() => T extends B ? 1 : 2) ? true : false;
type Flat<T> = { [K in keyof T]: T[K] };
`;

function objectType(fields) {
  const members = Object.entries(fields ?? {}).map(([name, type]) =>
    type.endsWith("?") ? `${name}?: ${type.slice(0, -1)}` : `${name}: ${type}`);
  return members.length === 0 ? "Record<string, never>" : `{ ${members.join("; ")} }`;
}

// The checks of one command as the table describes it (entry), each one
// line, so that tsc's complaint names the line.
export function commandChecks(name, entry) {
  const at = `Commands[${JSON.stringify(name)}]`;
  const reply = entry.reply === null ? "void" : `Flat<${objectType(entry.reply)}>`;
  return [
    `export const ${name}_args: Equal<Flat<${at}["args"]>, Flat<${objectType(entry.args)}>> = true;`,
    `export const ${name}_reply: Equal<${entry.reply === null ? `${at}["reply"]` : `Flat<${at}["reply"]>`}, ${reply}> = true;`,
    `export const ${name}_afterReply: Equal<${at}["afterReply"], ${entry.afterReply === true}> = true;`,
    `export const ${name}_badInput: Equal<${at}["badInput"], ${JSON.stringify(entry.badInput)}> = true;`,
  ];
}

export function namesCheck(names) {
  return `export const commandNames: Equal<keyof Commands, ${names.map((n) => JSON.stringify(n)).join(" | ")}> = true;`;
}

// The whole file for the table given (the kit's by default).
export function declarationChecks(commandsModule, table = commands) {
  const lines = [header(commandsModule), namesCheck(Object.keys(table))];
  for (const [name, entry] of Object.entries(table)) lines.push(...commandChecks(name, entry));
  return lines.join("\n") + "\n";
}
