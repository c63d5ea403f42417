// Times the summary table and the label filter on the competition playback page with many
// clips against few, in the same run: from the click to the page laid out, and to the end of
// that frame.
import { writeFileSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { type Devserver, OUTPUT_DIR } from "../../tests/e2e/fixtures";
import { openPlayback, seedProject } from "../../tests/e2e/playbackProject";
import { test } from "../lib/frame";

const SIZES = [100, 5000];
const GROUPS = ["side", "outcome", "player"];
const PER_GROUP = 10;
const ROUNDS = 5;

interface Sample {
  laidOut: number;
  frame: number;
}

// `count` clips over two videos and two clip types; 30 labels; every clip one label per group.
async function seed(devserver: Devserver, count: number): Promise<void> {
  const { db } = await seedProject(devserver, []);
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
     INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at)
     SELECT 'k' || i, CASE i % 2 WHEN 0 THEN 'A' ELSE 'B' END, 1 + i % 2,
            (i % 50) * 0.1, (i % 50) * 0.1 + 0.5, 'Note ' || i, datetime('now') FROM n`,
    [count],
  );
  for (const [g, group] of GROUPS.entries()) {
    await db.execute(
      "INSERT INTO label_groups (id, name, sort_order, color, allow_several, created_at) VALUES ($1, $2, $3, NULL, 0, datetime('now'))",
      [group, group, g + 1],
    );
    for (let l = 0; l < PER_GROUP; l++) {
      await db.execute(
        "INSERT INTO labels (id, group_id, name, sort_order, hotkey, created_at) VALUES ($1, $2, $3, $4, NULL, datetime('now'))",
        [`${group}${l}`, group, `${group} ${l}`, l],
      );
    }
    // Spread differently per group, so the ticks of two groups cut across each other.
    await db.execute(
      `INSERT INTO clip_labels (clip_id, label_id)
       SELECT id, $1 || ((CAST(substr(id, 2) AS INTEGER) / $2) % $3) FROM clips`,
      [group, g + 1, PER_GROUP],
    );
  }
}

// Clicks `selector` at the start of a frame and waits in the page until, after a DOM change,
// the summary table is there (`until` "summary") or the list's heading differs from what it
// read before the click ("list"); answers the time to that point (with layout) and to the end
// of the frame.
async function timeClick(page: Page, selector: string, until: "summary" | "list"): Promise<Sample> {
  return page.evaluate(
    async ([sel, wait]) => {
      const target = document.querySelector(sel);
      if (!(target instanceof HTMLElement)) throw new Error(`nothing at ${sel}`);
      const headingText = () =>
        [...document.querySelectorAll("h2")].find((h) => h.textContent?.startsWith("Clips ("))
          ?.textContent;
      const before = headingText();
      const done = () =>
        wait === "summary"
          ? document.querySelector(".pb-summary-table") !== null
          : headingText() !== before;
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const t0 = performance.now();
      const changed = new Promise<void>((resolve) => {
        const observer = new MutationObserver(() => {
          if (done()) {
            observer.disconnect();
            resolve();
          }
        });
        observer.observe(document.body, { characterData: true, childList: true, subtree: true });
      });
      target.click();
      await changed;
      document.body.getBoundingClientRect();
      const t1 = performance.now();
      const frame = await window.__benchFrameEnd();
      return { laidOut: t1 - t0, frame: frame - t0 };
    },
    [selector, until] as const,
  );
}

const heading = (page: Page) => page.getByRole("heading", { name: /^Clips \(/ }).innerText();

type Kind = "summary" | "tick" | "cell";
const results: Record<number, Record<Kind, Sample[]>> = {};

for (const size of SIZES) {
  test(`labels with ${size} clips`, async ({ page, devserver }) => {
    test.setTimeout(1_800_000);
    await seed(devserver, size);
    await openPlayback(page, devserver);
    await page.getByRole("heading", { name: `Clips (${size} clips)` }).waitFor();
    await page.locator('[data-testid="clip-label"]').first().waitFor();
    // Kept as they come, so a run cut short still reports what it measured.
    const samples: Record<Kind, Sample[]> = { summary: [], tick: [], cell: [] };
    results[size] = samples;
    await page.getByRole("button", { name: /^Filter:/ }).click();
    for (let round = 0; round < ROUNDS; round++) {
      // The summary opens (and closes again, untimed).
      samples.summary.push(await timeClick(page, '[data-testid="summary-toggle"]', "summary"));
      await page.getByTestId("summary-toggle").click();
      // A label tick narrows the list, a second one widens it again.
      const all = await heading(page);
      const tick = '[data-testid="label-ticks"] fieldset:nth-of-type(1) input';
      samples.tick.push(await timeClick(page, tick, "list"));
      const narrowed = await heading(page);
      if (narrowed === all) throw new Error("the tick changed nothing");
      await page.locator(tick).first().click();
      await page.getByRole("heading", { name: all }).waitFor();
    }
    await page.getByTestId("summary-toggle").click();
    for (let round = 0; round < ROUNDS; round++) {
      // A cell shows its clips, a second click brings all back.
      const cell = '[data-testid="summary-cell"]';
      samples.cell.push(await timeClick(page, cell, "list"));
      await page.locator(cell).first().click();
      await page.getByRole("heading", { name: `Clips (${size} clips)` }).waitFor();
    }
  });
}

test.afterAll(() => {
  const stat = (values: number[]) => {
    const sorted = [...values].sort((a, b) => a - b);
    return { median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
  };
  const ms = (v: number) => v.toFixed(1).padStart(8);
  console.log("");
  console.log("ms                          laid out: median     max    frame: median     max");
  const rows: unknown[] = [];
  for (const size of SIZES.filter((s) => results[s])) {
    for (const kind of ["summary", "tick", "cell"] as Kind[]) {
      if (results[size][kind].length === 0) continue;
      const laidOut = stat(results[size][kind].map((s) => s.laidOut));
      const frame = stat(results[size][kind].map((s) => s.frame));
      rows.push({ size, kind, laidOut, frame });
      console.log(
        `${`${size} clips, ${kind}`.padEnd(28)}${" ".repeat(8)}${ms(laidOut.median)}${ms(laidOut.max)}` +
          `${" ".repeat(7)}${ms(frame.median)}${ms(frame.max)}`,
      );
    }
  }
  console.log(`load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`);
  writeFileSync(join(OUTPUT_DIR, "labels-bench.json"), JSON.stringify({ rows, results }, null, 2));
});
