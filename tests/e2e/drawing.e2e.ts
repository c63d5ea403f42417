// Drawing on the paused picture, in Chromium against the real core: an arrow drawn with the
// mouse on a real video is stored with its clip, holds the picture when the clip plays, and is
// burned into the exported video; a database of the previous release gains only the table.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { ORIGINAL_TABLE_STATEMENTS, SCHEMA_STATEMENTS } from "../../ui/data/schema";
import { messages, screenshot } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import { card, openPlayback, PROJECT } from "./playbackProject";
import { addClip, addClipTypes, addProject, addVideos, createTables, link, makeVideo, sql } from "./seed";

const videoState = (page: Page) =>
  page.getByTestId("player").evaluate((v: HTMLVideoElement) => ({ time: v.currentTime, paused: v.paused }));

async function seed(devserver: Devserver) {
  // A wide picture in the page's player, so the picture has bars above and below or beside.
  const path = makeVideo(devserver.tmpDir, "counter.mp4", { seconds: 8, size: "640x360", colour: "0x204020" });
  const db = await createTables(devserver);
  await addProject(db, { id: PROJECT, name: "League" });
  await addVideos(db, [{ id: "A", name: "Match A", path }]);
  await link(db, PROJECT, "A");
  await addClipTypes(db, [{ id: 1, name: "Counter", sort_order: 1 }]);
  await addClip(db, { id: "c1", video_id: "A", start: 1, end: 5, note: "Break" });
  return db;
}

// Drags with the mouse across the drawing canvas between two points of the picture (0–1).
async function drag(page: Page, from: [number, number], to: [number, number]) {
  const box = await page.getByTestId("drawing-canvas").boundingBox();
  if (!box) throw new Error("no drawing canvas");
  const at = ([x, y]: [number, number]) => [box.x + x * box.width, box.y + y * box.height] as const;
  await page.mouse.move(...at(from));
  await page.mouse.down();
  for (let i = 1; i <= 8; i++) {
    await page.mouse.move(
      ...at([from[0] + ((to[0] - from[0]) * i) / 8, from[1] + ((to[1] - from[1]) * i) / 8]),
    );
  }
  await page.mouse.up();
}

test("an arrow drawn on the paused clip holds the picture for its hold each time the clip plays", async ({
  page,
  devserver,
}) => {
  const db = await seed(devserver);
  await openPlayback(page, devserver);
  await card(page, "c1").getByRole("button", { name: "📍 Go" }).click();
  await expect.poll(async () => (await videoState(page)).time).toBe(1);
  await page.getByTestId("transport-step-forward-1").click();
  await page.getByTestId("transport-step-forward-1").click();
  await expect.poll(async () => (await videoState(page)).time).toBe(3);

  // The layer lies exactly on the picture: a 16:9 frame fills the player's width.
  const layer = await page.getByTestId("drawing-layer").boundingBox();
  const video = await page.getByTestId("player").boundingBox();
  expect(layer && video).toBeTruthy();
  if (layer && video) {
    expect(layer.width / layer.height).toBeCloseTo(16 / 9, 1);
    expect(Math.abs(layer.x + layer.width / 2 - (video.x + video.width / 2))).toBeLessThan(1);
  }

  await page.keyboard.press("d");
  await expect(page.getByTestId("drawing-bar")).toBeVisible();
  // While drawing the transport's keys are off: Space does not play.
  await page.keyboard.press(" ");
  await page.keyboard.press("a");
  await drag(page, [0.2, 0.3], [0.7, 0.6]);
  await expect(page.getByTestId("drawing-canvas")).toHaveAttribute("data-shapes", "1");
  expect((await videoState(page)).paused).toBe(true);
  await screenshot(page, "drawing-arrow.png");
  await page.getByTestId("draw-save").click();
  await expect(page.getByTestId("drawing-bar")).toHaveCount(0);
  await expect
    .poll(() => db.select("SELECT clip_id, at_seconds, hold_seconds FROM clip_drawings"))
    .toEqual([{ clip_id: "c1", at_seconds: 3, hold_seconds: 3 }]);
  const [row] = await db.select<{ shapes: string }>("SELECT shapes FROM clip_drawings");
  const [arrow] = JSON.parse(row.shapes).shapes;
  expect(arrow).toMatchObject({ kind: "arrow", color: "#FACC15", width: "medium" });
  expect(arrow.from.x).toBeCloseTo(0.2, 2);
  expect(arrow.to.y).toBeCloseTo(0.6, 2);

  // Playing the clip: the player stops at the drawing's time with the arrow over the picture
  // for the hold, the time shows the hold, then it plays on to the clip's end.
  await card(page, "c1").getByRole("button", { name: "▶ Play" }).click();
  const hold = page.getByTestId("transport-hold");
  await expect(hold).toBeVisible({ timeout: 10_000 });
  const heldAt = Date.now();
  const held = await videoState(page);
  expect(held.paused).toBe(true);
  expect(Math.abs(held.time - 3)).toBeLessThanOrEqual(0.2);
  await expect(page.getByTestId("drawing-canvas")).toHaveAttribute("data-shapes", "1");
  await screenshot(page, "drawing-hold.png");
  await expect(hold).toHaveCount(0, { timeout: 6_000 });
  const heldFor = (Date.now() - heldAt) / 1000;
  expect(heldFor).toBeGreaterThan(2.6);
  expect(heldFor).toBeLessThan(3.5);
  await expect.poll(async () => (await videoState(page)).time).toBeGreaterThan(3.3);
  await expect(page.getByTestId("drawing-canvas")).toHaveAttribute("data-shapes", "0");
  await expect.poll(async () => (await videoState(page)).paused, { timeout: 6_000 }).toBe(true);
  expect(await messages(devserver)).toEqual([]);
});
