// Times drawing on the paused picture of a 1080p video on the competition playback page: from
// a pointer move over the drawing layer to the end of the frame that paints the longer pen
// stroke, against the same frame with no move (what any frame costs) in the same run.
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

const MOVES = 200;

// Moves the mouse `moves` times along a wave across the layer with its button held, one move
// once the frame before has been painted, and answers per move the time from the move reaching
// the page (the event's time stamp) to the end of the frame that shows it.
async function timeMoves(page: Page, moves: number): Promise<number[]> {
  const box = await page.getByTestId("drawing-canvas").boundingBox();
  if (!box) throw new Error("no drawing canvas");
  const at = (i: number) =>
    [
      box.x + box.width * (0.1 + (0.8 * i) / moves),
      box.y + box.height * (0.5 + 0.3 * Math.sin(i / 7)),
    ] as const;
  await page.evaluate(() => {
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
  await page.mouse.down();
  for (let i = 1; i <= moves; i++) {
    await page.mouse.move(...at(i));
    await page.waitForFunction(
      (n) => (window as unknown as { __moves: number[] }).__moves.length >= n,
      i,
    );
  }
  await page.mouse.up();
  return page.evaluate(() => (window as unknown as { __moves: number[] }).__moves.splice(0));
}

// The same number of frames with nothing happening: from the start of a frame to its end.
function timeStill(page: Page, frames: number): Promise<number[]> {
  return page.evaluate(async (frames) => {
    const times: number[] = [];
    for (let i = 0; i < frames; i++) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const t0 = performance.now();
      times.push((await window.__benchFrameEnd()) - t0);
    }
    return times;
  }, frames);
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
  await page.getByTestId("draw-button").waitFor();
  await page.keyboard.press("d");
  await page.getByTestId("drawing-bar").waitFor();
  await page.keyboard.press("p");
  results.move = (await timeMoves(page, MOVES)).slice(10);
  results.still = await timeStill(page, MOVES);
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
    `a frame without a move: median ${still.toFixed(1)} ms; ratio ${(move / still).toFixed(2)}; load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores`,
  );
  writeFileSync(join(OUTPUT_DIR, "drawing-bench.json"), JSON.stringify(results, null, 2));
});
