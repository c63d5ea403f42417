// Times a code key press on the analysis page with many clips against few, in the same run:
// from the key press to the new bar in the timeline, and to the end of the frame that shows it.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { type Devserver, OUTPUT_DIR } from "../../tests/e2e/fixtures";
import { addClipTypes, addVideos, createTables, makeVideo, type Sql } from "../../tests/e2e/seed";
import { test } from "../lib/frame";

const SIZES = [50, 2000];
const PRESSES = 21; // the first one warms up and is not counted
const GOAL_MS = 50;

interface Sample {
  shown: number;
  frame: number;
}

let videoDir: string;
let videoPath: string;

test.beforeAll(() => {
  videoDir = mkdtempSync(join(tmpdir(), "tivra-codes-bench-"));
  videoPath = makeVideo(videoDir, "match.mp4", { seconds: 60, size: "320x180" });
});

test.afterAll(() => {
  rmSync(videoDir, { recursive: true, force: true });
});

// Two clip types, Attack on key A (1 s each side), and `count` clips spread over the video.
async function seed(devserver: Devserver, count: number): Promise<Sql> {
  const db = await createTables(devserver);
  await addClipTypes(db, [
    { id: 1, name: "Attack", sort_order: 1 },
    { id: 2, name: "Defence", sort_order: 2 },
  ]);
  await addVideos(db, [{ id: "v1", name: "Final", path: videoPath }]);
  await db.execute(
    "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds) VALUES (1, 'a', 'window', 1, 1)",
  );
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
     INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at)
     SELECT 'k' || i, 'v1', 1 + i % 2, (i % 580) * 0.1, (i % 580) * 0.1 + 1, 'Note ' || i,
            datetime('now') FROM n`,
    [count],
  );
  return db;
}

// Presses A at the start of a frame and waits in the page for the timeline to hold one bar
// more.
function timePress(page: Page): Promise<Sample> {
  return page.evaluate(async () => {
    const tracks = document.querySelector('[data-testid="timeline-tracks"]');
    if (!tracks) throw new Error("no timeline");
    const bars = () => tracks.querySelectorAll('[data-testid="timeline-bar"]').length;
    const expected = bars() + 1;
    await new Promise((resolve) => requestAnimationFrame(resolve));
    const t0 = performance.now();
    const shown = new Promise<void>((resolve) => {
      const observer = new MutationObserver(() => {
        if (bars() === expected) {
          observer.disconnect();
          resolve();
        }
      });
      observer.observe(tracks, { childList: true, subtree: true });
    });
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "a", bubbles: true }));
    await shown;
    document.body.getBoundingClientRect();
    const t1 = performance.now();
    const frame = await window.__benchFrameEnd();
    return { shown: t1 - t0, frame: frame - t0 };
  });
}

const results: Record<number, Sample[]> = {};

for (const size of SIZES) {
  test(`code key press with ${size} clips`, async ({ page, devserver }) => {
    const db = await seed(devserver, size);
    await page.goto(`${devserver.url}videos/v1/analysis`);
    const player = page.getByTestId("player");
    await page.waitForFunction(
      () => (document.querySelector("video")?.duration ?? 0) > 50,
      undefined,
      { timeout: 30_000 },
    );
    await page
      .getByTestId("timeline-bar")
      .nth(size - 1)
      .waitFor();
    const samples: Sample[] = [];
    for (let i = 0; i < PRESSES; i++) {
      await player.evaluate(
        async (v: HTMLVideoElement, s) => {
          v.pause();
          const seeked = new Promise((r) => v.addEventListener("seeked", r, { once: true }));
          v.currentTime = s;
          await seeked;
        },
        5 + i * 2,
      );
      samples.push(await timePress(page));
      // The stored clip and the page's reload after it, before the next press.
      for (;;) {
        const [{ n }] = await db.select<{ n: number }>("SELECT COUNT(*) AS n FROM clips");
        if (n === size + i + 1) break;
        await page.waitForTimeout(50);
      }
      await page.waitForTimeout(300);
    }
    results[size] = samples.slice(1);
  });
}

test.afterAll(() => {
  const stats = (values: number[]) => {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return { median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
  };
  const report: Record<string, unknown> = {
    machine: { cpus: cpus().length, load: loadavg() },
    goalMs: GOAL_MS,
  };
  const lines = [
    `code key press → new bar (ms), ${PRESSES - 1} presses each, load ${loadavg()[0].toFixed(2)}`,
  ];
  for (const size of SIZES) {
    const samples = results[size];
    if (!samples) continue;
    const shown = stats(samples.map((s) => s.shown));
    const frame = stats(samples.map((s) => s.frame));
    report[size] = { shown, frame };
    const f = (v: number) => v.toFixed(1).padStart(7);
    lines.push(
      `${String(size).padStart(5)} clips  bar in page: median ${f(shown.median)} p95 ${f(shown.p95)} max ${f(shown.max)}` +
        `  frame end: median ${f(frame.median)} p95 ${f(frame.p95)} max ${f(frame.max)}`,
    );
  }
  const [few, many] = SIZES.map(
    (size) => report[size] as { frame: { median: number } } | undefined,
  );
  if (few && many) {
    lines.push(
      `ratio ${SIZES[1]}/${SIZES[0]} (frame end, median): ${(many.frame.median / few.frame.median).toFixed(2)}`,
    );
    lines.push(
      `goal: frame end ≤ ${GOAL_MS} ms with ${SIZES[1]} clips: ${many.frame.median <= GOAL_MS ? "met" : "missed"} (median)`,
    );
  }
  console.log(lines.join("\n"));
  writeFileSync(join(OUTPUT_DIR, "codes-bench.json"), JSON.stringify(report, null, 2));
});
