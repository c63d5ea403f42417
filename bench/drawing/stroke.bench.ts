// Times drawing on the paused picture of a 1080p video on the competition playback page: from
// a pointer move over the drawing layer to the end of the frame that paints the longer pen
// stroke, against the same moves without the button held (nothing drawn) in the same run.
import { writeFileSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { OUTPUT_DIR } from "../../tests/e2e/fixtures";
import { card, openPlayback, PROJECT } from "../../tests/e2e/playbackProject";
import {
  addClip,
  addClipTypes,
  addProject,
  addVideos,
  createTables,
  link,
  makeVideo,
} from "../../tests/e2e/seed";
import { test } from "../lib/frame";

const MOVES = Number(process.env.MOVES ?? 200);

// Moves the mouse `moves` times along a wave across the layer, its button held when `press`
// (a pen stroke grows with each move), one move once the frame before has been painted, and
// answers per move the time from the move reaching the page (the event's time stamp) to the
// end of the frame that shows it.
async function timeMoves(page: Page, moves: number, press: boolean): Promise<number[]> {
  const box = await page.getByTestId("drawing-canvas").boundingBox();
  if (!box) throw new Error("no drawing canvas");
  const at = (i: number) =>
    [
      box.x + box.width * (0.1 + (0.8 * i) / moves),
      box.y + box.height * (0.5 + 0.3 * Math.sin(i / 7)),
    ] as const;
  await page.evaluate(() => {
    if ((window as unknown as { __moves?: number[] }).__moves) return;
    const samples: number[] = [];
    (window as unknown as { __moves: number[] }).__moves = samples;
    window.addEventListener(
      "pointermove",
      (event) => {
        const t0 = event.timeStamp;
        void window.__benchFrameEnd().then((t1) => samples.push(t1 - t0));
      },
      { capture: true },
    );
  });
  await page.mouse.move(...at(0));
  await page.waitForFunction(() => (window as unknown as { __moves: number[] }).__moves.length);
  await page.evaluate(() => (window as unknown as { __moves: number[] }).__moves.splice(0));
  if (press) await page.mouse.down();
  for (let i = 1; i <= moves; i++) {
    await page.mouse.move(...at(i));
    await page.waitForFunction(
      (n) => (window as unknown as { __moves: number[] }).__moves.length >= n,
      i,
    );
  }
  if (press) await page.mouse.up();
  return page.evaluate(() => (window as unknown as { __moves: number[] }).__moves.splice(0));
}

const results: Record<string, number[]> = {};

test("pen strokes on the paused 1080p picture", async ({ page, devserver }) => {
  const path = makeVideo(devserver.tmpDir, "full-hd.mp4", { seconds: 4, size: "1920x1080" });
  const db = await createTables(devserver);
  await addProject(db, { id: PROJECT, name: "League" });
  await addVideos(db, [{ id: "A", name: "Match A", path }]);
  await link(db, PROJECT, "A");
  await addClipTypes(db, [{ id: 1, name: "Counter", sort_order: 1 }]);
  await addClip(db, { id: "c1", video_id: "A", start: 0.5, end: 3.5, note: "" });
  await page.setViewportSize({ width: 1920, height: 1080 });
  await openPlayback(page, devserver);
  await card(page, "c1").getByRole("button", { name: "📍 Go" }).click();
  await page.getByTestId("draw-button").click();
  await page.getByTestId("draw-tool-pen").click();
  // The reference: the same moves without the button, over the same layer (nothing drawn).
  results.still = (await timeMoves(page, MOVES, false)).slice(10);
  results.move = (await timeMoves(page, MOVES, true)).slice(10);
});

test.afterAll(() => {
  const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];
  const worst = (values: number[]) => Math.max(...values);
  if (!results.move || !results.still) return;
  const move = median(results.move);
  const still = median(results.still);
  console.log("");
  console.log(
    `pointer move to painted stroke: median ${move.toFixed(1)} ms, worst ${worst(results.move).toFixed(1)} ms (goal: median <= 16 ms)`,
  );
  console.log(
    `the same moves without drawing: median ${still.toFixed(1)} ms; ratio ${(move / still).toFixed(2)}; load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`,
  );
  writeFileSync(join(OUTPUT_DIR, "drawing-bench.json"), JSON.stringify(results, null, 2));
});
