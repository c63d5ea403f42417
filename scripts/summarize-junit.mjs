// Counts the test cases of every suite's JUnit XML and prints one line per suite and a
// closing "N passed, N failed". Exits 1 when anything failed or a suite left no results.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";

const [dir, ...suites] = process.argv.slice(2);
let passed = 0;
let failed = 0;
for (const suite of suites) {
  const file = join(dir, `${suite}.xml`);
  if (!existsSync(file)) {
    console.log(`${suite}: no results (the suite did not run to the end)`);
    failed += 1;
    continue;
  }
  const xml = readFileSync(file, "utf8");
  let p = 0;
  let f = 0;
  let s = 0;
  for (const m of xml.matchAll(/<testcase\b[^>]*?(\/>|>([\s\S]*?)<\/testcase>)/g)) {
    const body = m[2] ?? "";
    if (/<(failure|error)\b/.test(body)) f += 1;
    else if (/<skipped\b/.test(body)) s += 1;
    else p += 1;
  }
  console.log(`${suite}: ${p} passed, ${f} failed${s ? `, ${s} skipped` : ""}`);
  passed += p;
  failed += f;
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 || passed === 0 ? 1 : 0);
