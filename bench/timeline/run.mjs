#!/usr/bin/env node
// Clip timeline benchmark: how long one play head update takes with 5,000 clips in 8 lanes,
// in headless Chromium, against an empty React update measured in the same run.
//
//   node bench/timeline/run.mjs [--updates N]
//
// Prints milliseconds (median, 95th percentile, worst) and ratios, writes
// test-output/timeline-bench.json and a screenshot of the harness at 1280×800 to
// test-output/timeline-harness.png. The goal is a typical update under 4 ms; run it on a quiet
// machine, other processes show up in the 95th percentile and the worst case.
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { buildHarness, UI_DIR, uiImport } from "./build.mjs";
import { serveHarness } from "./serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const outputDir = resolve(process.env.TIVRA_TEST_OUTPUT ?? join(here, "../../test-output"));
const argv = process.argv.slice(2);
const updatesArg = argv.indexOf("--updates");
const UPDATES = updatesArg >= 0 ? Number(argv[updatesArg + 1]) : 300;
const ROUNDS = 4;
const CLIPS = 5000;
const LANES = 8;
const GOAL_MS = 4;

// The same browser and flags as the end-to-end tests.
const CHROMIUM = "/usr/bin/chromium";
const CHROMIUM_ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--autoplay-policy=no-user-gesture-required",
];

function stats(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1], count: sorted.length };
}

const ms = (v) => v.toFixed(3).padStart(8);

const tsc = spawnSync(join(UI_DIR, "node_modules/.bin/tsc"), ["--noEmit", "-p", here], {
  encoding: "utf8",
});
if (tsc.status !== 0) {
  console.error(`the harness does not type-check:\n${tsc.stdout}${tsc.stderr}`);
  process.exit(1);
}

const work = mkdtempSync(join(tmpdir(), "tivra-timeline-bench-"));
mkdirSync(outputDir, { recursive: true });
const playwright = await uiImport("@playwright/test");
const chromium = playwright.chromium ?? playwright.default.chromium;
let context;
try {
  await buildHarness(join(work, "dist"));
  context = await chromium.launchPersistentContext(join(work, "profile"), {
    executablePath: CHROMIUM,
    args: CHROMIUM_ARGS,
    viewport: { width: 1280, height: 800 },
  });
  const url = await serveHarness(context, join(work, "dist"));
  const page = context.pages()[0] ?? (await context.newPage());
  page.on("pageerror", (error) => console.error("page error:", error.message));

  await page.goto(url);
  await page.getByTestId("clip-timeline").first().waitFor();
  const screenshot = join(outputDir, "timeline-harness.png");
  await page.screenshot({ path: screenshot });

  await page.goto(`${url}?view=bench`);
  await page.waitForFunction(() => window.__bench !== undefined);
  const isolated = await page.evaluate(() => crossOriginIsolated);

  const result = await page.evaluate((options) => window.__bench.suite(options), {
    clips: CLIPS,
    lanes: LANES,
    updates: UPDATES,
    rounds: ROUNDS,
  });
  const firstDraw = stats(result.mount).median;

  const rows = [
    ["empty React update (reference)", result.empty],
    [`play head update, ${LANES} lanes without clips`, result.noClips],
    [`play head update, ${CLIPS} clips`, result.playhead],
    ["play head update, lanes rebuilt by the page", result.fresh],
    ["zoom step (every bar redrawn)", result.zoom],
  ].map(([name, samples]) => ({ name, sync: stats(samples.sync), frame: stats(samples.frame) }));
  const [reference, withoutClips, update, , zoomStep] = rows;

  console.log(
    `clip timeline: ${result.bars} bars in ${LANES} lanes, ${result.elements} elements, ` +
      `first draw ${firstDraw.toFixed(1)} ms (median); Chromium ${context.browser()?.version() ?? ""}` +
      `${isolated ? "" : " (coarse timers)"}`,
  );
  console.log("");
  console.log(
    `${"per update, ms".padEnd(46)}${"commit+layout: median      p95      max".padEnd(42)}` +
      "whole frame: median      p95      max",
  );
  for (const row of rows) {
    console.log(
      `${row.name.padEnd(46)}${" ".repeat(15)}${ms(row.sync.median)} ${ms(row.sync.p95)} ` +
        `${ms(row.sync.max)}${" ".repeat(13)}${ms(row.frame.median)} ${ms(row.frame.p95)} ` +
        `${ms(row.frame.max)}`,
    );
  }
  const ratio = (a, b) => (b > 0 ? (a / b).toFixed(1) : "∞");
  console.log("");
  console.log(
    `ratios of medians (whole frame): ${CLIPS} clips / no clips = ` +
      `${ratio(update.frame.median, withoutClips.frame.median)}, ` +
      `${CLIPS} clips / empty React update = ${ratio(update.frame.median, reference.frame.median)}, ` +
      `zoom step / play head update = ${ratio(zoomStep.frame.median, update.frame.median)}`,
  );
  // Judged on the typical update; the 95th percentile mostly shows what else the machine ran.
  const met = update.frame.median < GOAL_MS;
  console.log(
    `goal: a play head update under ${GOAL_MS} ms: median whole frame ` +
      `${update.frame.median.toFixed(2)} ms (95th percentile ${update.frame.p95.toFixed(2)} ms), ` +
      `${met ? "met" : "NOT met"}; load average during the run ${loadavg()[0].toFixed(1)} ` +
      `on ${cpus().length} cores`,
  );
  console.log(`screenshot: ${screenshot}`);
  writeFileSync(
    join(outputDir, "timeline-bench.json"),
    JSON.stringify(
      { clips: CLIPS, lanes: LANES, updates: UPDATES, rounds: ROUNDS, isolated, ...result, rows },
      null,
      2,
    ),
  );
} finally {
  await context?.close();
  rmSync(work, { recursive: true, force: true });
}
