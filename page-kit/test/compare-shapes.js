// Compares the reply shapes of the real program (the report lines the probe
// run wrote) with the kit's mock's and the table's, command by command.
//   node compare-shapes.js <shapes file>
import { readFileSync } from "node:fs";
import { commands } from "../src/shapes.js";
import { startBrowser } from "./browser.js";
import { mockShapes, shapeDifferences, shapesFrom } from "./shapes.js";

const lines = readFileSync(process.argv[2], "utf8").split("\n").filter((line) => line.trim() !== "");
const real = shapesFrom(lines.map((line) => JSON.parse(line)));
const browser = await startBrowser();
let mock;
try {
  mock = await mockShapes(browser.context);
} finally {
  await browser.close();
}

const text = (seen) => (seen ? `${seen.code} ${JSON.stringify(seen.shape)}` : "no answer");
let same = 0;
for (const name of Object.keys(commands)) {
  const agree = text(real[name]) === text(mock[name]);
  if (agree) same += 1;
  console.log(`${agree ? "same" : "DIFF"}  ${name.padEnd(18)} program: ${text(real[name])}${agree ? "" : `  mock: ${text(mock[name])}`}`);
}
const differences = shapeDifferences({ program: real, mock });
for (const line of differences) console.log(line);
console.log(`${same} of ${Object.keys(commands).length} commands answer alike in the program and the mock; ` +
  `${differences.length} differences from the kit's table`);
process.exit(differences.length === 0 && same === Object.keys(commands).length ? 0 : 1);
