// The typed declarations under the TypeScript compiler: the example page
// compiles, a wrong argument type does not, and the declarations say what
// the kit's table says, command by command.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";
import { commands } from "../src/shapes.js";
import { kitRoot } from "./browser.js";
import { commandChecks, declarationChecks } from "./declarations.js";

const tsc = join(kitRoot, "node_modules", "typescript", "bin", "tsc");
const strictFlags = ["--noEmit", "--strict", "--target", "es2022", "--module", "es2022", "--moduleResolution", "bundler",
  "--lib", "es2022,dom"];

// tsc's exit code and what it printed.
async function compile(args) {
  try {
    const { stdout } = await promisify(execFile)(process.execPath, [tsc, ...args], { cwd: kitRoot });
    return { code: 0, output: stdout };
  } catch (error) {
    return { code: error.code, output: `${error.stdout}${error.stderr}` };
  }
}

let scratch;
before(async () => { scratch = await mkdtemp(join(tmpdir(), "orvane-kit-types-")); });
after(async () => { await rm(scratch, { recursive: true, force: true }); });

test("the typed example page compiles, and what it expects the compiler to refuse is refused", async () => {
  // The example's @ts-expect-error lines fail the build when they compile.
  const { code, output } = await compile(["-p", "tsconfig.json"]);
  assert.equal(code, 0, output);
});

test("a page that passes a number where a text is taken does not compile", async () => {
  const { code, output } = await compile([...strictFlags, "example/wrong-argument.ts"]);
  assert.notEqual(code, 0);
  assert.match(output, /example\/wrong-argument\.ts\(5,\d+\): error TS2322: Type 'number' is not assignable to type 'string'\./);
  assert.equal(output.trim().split("\n").length, 1, output);
});

test("the declarations say what the table says for all thirty commands", async () => {
  assert.equal(Object.keys(commands).length, 30);
  const file = join(scratch, "declarations-match.ts");
  await writeFile(file, declarationChecks(join(kitRoot, "src", "commands.js")));
  const { code, output } = await compile([...strictFlags, file]);
  assert.equal(code, 0, output);
});

// The checks bite: a table that differs from the declarations in any one
// respect is refused on that check's line.
test("a declaration that differs from the table is found", async () => {
  const changes = {
    "a reply member's type": ["GetWindowState", (e) => ({ ...e, reply: { ...e.reply, focus: "string" } })],
    "a reply member missing": ["GetSystemInfo", (e) => ({ ...e, reply: { OSVersion: "string" } })],
    "a short reply given data": ["Show", (e) => ({ ...e, reply: { Show: "number" } })],
    "an argument made optional": ["OpenUrl", (e) => ({ ...e, args: { url: "string?" } })],
    "an argument's type": ["Encrypt", (e) => ({ ...e, args: { ...e.args, signdata: "number" } })],
    "arguments on a command without": ["GetMid", (e) => ({ ...e, args: { verbose: "number?" } })],
    "acting after the reply": ["Minimize", (e) => ({ ...e, afterReply: true })],
    "not acting after the reply": ["Close", (e) => ({ ...e, afterReply: undefined })],
    "what bad input gets": ["RunCmd", (e) => ({ ...e, badInput: "failure" })],
  };
  const lines = declarationChecks(join(kitRoot, "src", "commands.js"), {}).split("\n").slice(0, -2);
  const expectedLines = {};
  for (const [what, [name, change]] of Object.entries(changes)) {
    const checks = commandChecks(name, change(commands[name])).map((line) => line.replace(`${name}_`, `${name}_changed_`));
    const original = commandChecks(name, commands[name]);
    checks.forEach((line, i) => {
      if (line.replace(`${name}_changed_`, `${name}_`) !== original[i]) expectedLines[lines.length + i + 1] = what;
    });
    lines.push(...checks);
  }
  const file = join(scratch, "declarations-differ.ts");
  await writeFile(file, lines.join("\n") + "\n");
  const { output } = await compile([...strictFlags, file]);
  const refused = new Set([...output.matchAll(/declarations-differ\.ts\((\d+),/g)].map((m) => Number(m[1])));
  for (const [line, what] of Object.entries(expectedLines)) {
    assert.ok(refused.has(Number(line)), `${what} (line ${line}) was not refused:\n${output}`);
  }
  assert.equal(refused.size, Object.keys(expectedLines).length, output);
});
