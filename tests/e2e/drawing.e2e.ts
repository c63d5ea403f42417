// Drawing on the paused picture, in Chromium against the real core: an arrow drawn with the
// mouse on a real video is stored with its clip, holds the picture when the clip plays, and is
// burned into the exported video; a database of the previous release gains only the table.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { writeShapes } from "../../ui/widgets/drawing/shapeJson";
import { messages, screenshot } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import { card, openPlayback, PROJECT } from "./playbackProject";
import {
  addClip,
  addClipTypes,
  addProject,
  addVideos,
  createTables,
  link,
  makeVideo,
  probeDuration,
} from "./seed";

const videoState = (page: Page) =>
  page
    .getByTestId("player")
    .evaluate((v: HTMLVideoElement) => ({ time: v.currentTime, paused: v.paused }));

async function seed(devserver: Devserver) {
  // A wide picture in the page's player, so the picture has bars above and below or beside.
  const path = makeVideo(devserver.tmpDir, "counter.mp4", {
    seconds: 8,
    size: "640x360",
    colour: "0x204020",
  });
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

// The colour of the frame at `time` around a point of the picture (0–1), as [red, green, blue].
function colourAt(path: string, time: number, x: number, y: number): number[] {
  const rgb = execFileSync("ffmpeg", [
    ...["-v", "error", "-ss", String(time), "-i", path, "-frames:v", "1"],
    ...["-vf", `crop=3:3:iw*${x}-1:ih*${y}-1,scale=1:1:flags=area`],
    ...["-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
  ]);
  return [...rgb.subarray(0, 3)];
}

test("Export MP4 burns the drawing in: the picture holds with the arrow on it, the video as long as the clip and the hold", async ({
  page,
  devserver,
}) => {
  const db = await seed(devserver);
  const arrow = {
    id: "s1",
    kind: "arrow",
    color: "#FACC15",
    width: "thick",
    from: { x: 0.2, y: 0.3 },
    to: { x: 0.8, y: 0.6 },
  } as const;
  await db.execute(
    "INSERT INTO clip_drawings (id, clip_id, at_seconds, hold_seconds, shapes, created_at, updated_at) VALUES ('d1', 'c1', 3, 2, $1, '2024-05-01', '2024-05-01')",
    [writeShapes([arrow])],
  );
  await openPlayback(page, devserver);
  // The card and the timeline's bar say the clip has a drawing.
  await expect(card(page, "c1").getByTestId("drawing-mark")).toHaveText("1");
  const output = join(devserver.tmpDir, "held.mp4");
  await devserver.queueDialogAnswers(output);
  await page.getByRole("button", { name: "Export MP4" }).click();
  await expect
    .poll(() => messages(devserver), { timeout: 120_000 })
    .toEqual([expect.stringMatching(/^✅ Export completed successfully/)]);

  // Four seconds of clip and two of hold.
  expect(Math.abs(probeDuration(output) - 6)).toBeLessThanOrEqual(0.1);
  // Two seconds into the clip its picture holds for two seconds with the arrow on it: a point
  // on the arrow's line has the arrow's colour; before the hold and after it, the picture.
  const onLine = [0.5, 0.45] as const;
  const yellow = [0xfa, 0xcc, 0x15];
  const held = colourAt(output, 3, ...onLine);
  for (const [i, value] of held.entries()) {
    expect(Math.abs(value - yellow[i])).toBeLessThanOrEqual(255 * 0.02);
  }
  for (const time of [1, 5]) {
    const [r, g, b] = colourAt(output, time, ...onLine);
    expect(Math.abs(r - 0x20) + Math.abs(g - 0x40) + Math.abs(b - 0x20)).toBeLessThan(30);
  }

  // "Save frame…" on the paused picture at the drawing's time: a PNG of the video's own size
  // with the arrow on it.
  await card(page, "c1").getByRole("button", { name: "📍 Go" }).click();
  await expect.poll(async () => (await videoState(page)).time).toBe(1);
  await page.getByTestId("transport-step-forward-1").click();
  await page.getByTestId("transport-step-forward-1").click();
  await expect.poll(async () => (await videoState(page)).time).toBe(3);
  await expect(page.getByTestId("drawing-canvas")).toHaveAttribute("data-shapes", "1");
  const frame = join(devserver.tmpDir, "frame.png");
  await devserver.queueDialogAnswers(frame);
  await page.getByTestId("save-frame").click();
  await expect.poll(() => messages(devserver)).toHaveLength(2);
  expect((await messages(devserver))[1]).toBe(`Frame saved: ${frame}`);
  const [save] = (await devserver.shownDialogs()).filter((d) => d.kind === "save").slice(-1);
  expect(save.options).toMatchObject({ title: "Save Frame", defaultPath: "frame.png" });
  const size = execFileSync("ffprobe", [
    ...["-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", frame],
  ]);
  expect(String(size).trim()).toBe("640,360");
  for (const [i, value] of colourAt(frame, 0, ...onLine).entries()) {
    expect(Math.abs(value - yellow[i])).toBeLessThanOrEqual(255 * 0.02);
  }
});

// The clip's Play seeks to its start and plays at once: the first frame comes while that seek
// is still under way, and the pause of the hold may land a few frames on under load.
test("a drawing at a clip's first frame holds the picture when the clip is played on the analysis page", async ({
  page,
  devserver,
}) => {
  const db = await seed(devserver);
  const dot = {
    id: "s1",
    kind: "ellipse",
    color: "#FACC15",
    width: "thick",
    box: { x: 0.4, y: 0.4, w: 0.2, h: 0.2 },
  } as const;
  await db.execute(
    "INSERT INTO clip_drawings (id, clip_id, at_seconds, hold_seconds, shapes, created_at, updated_at) VALUES ('d1', 'c1', 1, 2, $1, '2024-05-01', '2024-05-01')",
    [writeShapes([dot])],
  );
  await page.goto(`${devserver.url}videos/A/analysis`);
  await expect(card(page, "c1").getByTestId("drawing-mark")).toHaveText("1");
  await card(page, "c1").getByRole("button", { name: "Play" }).click();
  await expect(page.getByTestId("transport-hold")).toBeVisible({ timeout: 10_000 });
  expect(Math.abs((await videoState(page)).time - 1)).toBeLessThanOrEqual(0.05);
  await expect(page.getByTestId("drawing-canvas")).toHaveAttribute("data-shapes", "1");
});
