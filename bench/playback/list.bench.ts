// Times "👁️ Hide" on the competition playback page with a long clip list against a short one,
// in the same run: from the click to the shorter list laid out, and to the end of that frame.
import { writeFileSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { type Devserver, OUTPUT_DIR } from "../../tests/e2e/fixtures";
import { openPlayback, seedProject } from "../../tests/e2e/playbackProject";
import { test } from "../lib/frame";

const SIZES = [50, 1000];
const HIDES = 21; // the first one also adds the "Show Hidden" button and is not counted

interface Sample {
  laidOut: number;
  frame: number;
}

// `count` clips in one statement, alternating between the two videos and the two clip types.
async function seed(devserver: Devserver, count: number): Promise<void> {
  const { db } = await seedProject(devserver, []);
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
     INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at)
     SELECT 'k' || i, CASE i % 2 WHEN 0 THEN 'A' ELSE 'B' END, 1 + i % 2,
            (i % 50) * 0.1, (i % 50) * 0.1 + 0.5, 'Note ' || i, datetime('now') FROM n`,
    [count],
  );
}

// Clicks the first card's Hide button at the start of a frame and waits in the page for the
// heading to show the new count.
function timeHide(page: Page, remaining: number): Promise<Sample> {
  return page.evaluate(async (expected) => {
    const heading = [...document.querySelectorAll("h2")].find((h) =>
      h.textContent?.startsWith("Clips ("),
    );
    const button = [...document.querySelectorAll('[data-testid="clip-card"] button')].find((b) =>
      b.textContent?.includes("Hide"),
    );
    if (!heading || !(button instanceof HTMLElement)) throw new Error("no card to hide");
    const text = `Clips (${expected} ${expected === 1 ? "clip" : "clips"})`;
    await new Promise((resolve) => requestAnimationFrame(resolve));
    const t0 = performance.now();
    const changed = new Promise<void>((resolve) => {
      const observer = new MutationObserver(() => {
        if (heading.textContent === text) {
          observer.disconnect();
          resolve();
        }
      });
      observer.observe(heading, { characterData: true, childList: true, subtree: true });
    });
    button.click();
    await changed;
    document.body.getBoundingClientRect();
    const t1 = performance.now();
    const frame = await window.__benchFrameEnd();
    return { laidOut: t1 - t0, frame: frame - t0 };
  }, remaining);
}

const results: Record<number, Sample[]> = {};

for (const size of SIZES) {
  test(`hide with ${size} clips`, async ({ page, devserver }) => {
    await seed(devserver, size);
    await openPlayback(page, devserver);
    await page.getByRole("heading", { name: `Clips (${size} clips)` }).waitFor();
    const samples: Sample[] = [];
    for (let i = 1; i <= HIDES; i++) samples.push(await timeHide(page, size - i));
    results[size] = samples.slice(1);
  });
}

test.afterAll(() => {
  const stat = (values: number[]) => {
    const sorted = [...values].sort((a, b) => a - b);
    return { median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
  };
  const rows = SIZES.filter((size) => results[size]).map((size) => ({
    size,
    laidOut: stat(results[size].map((s) => s.laidOut)),
    frame: stat(results[size].map((s) => s.frame)),
  }));
  const ms = (v: number) => v.toFixed(1).padStart(8);
  console.log("");
  console.log("per hide, ms          laid out: median     max    frame: median     max");
  for (const row of rows) {
    console.log(
      `${`${row.size} clips`.padEnd(22)}${" ".repeat(8)}${ms(row.laidOut.median)}${ms(row.laidOut.max)}` +
        `${" ".repeat(7)}${ms(row.frame.median)}${ms(row.frame.max)}`,
    );
  }
  if (rows.length === 2) {
    const [small, large] = rows;
    console.log(
      `ratio ${large.size} / ${small.size} clips (median): laid out ` +
        `${(large.laidOut.median / small.laidOut.median).toFixed(1)}, frame ` +
        `${(large.frame.median / small.frame.median).toFixed(1)}; load average ` +
        `${loadavg()[0].toFixed(1)} on ${cpus().length} cores`,
    );
  }
  writeFileSync(
    join(OUTPUT_DIR, "playback-bench.json"),
    JSON.stringify({ rows, results }, null, 2),
  );
});
