// The transport every player shares (speed, frame steps, jumps, loop, keys, the shortcuts
// panel, time to the frame) and the video cards' posters, in Chromium against the real core.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import { frameTimeText } from "../../ui/widgets/player/frames";
import { screenshot } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import { card, openPlayback, seedProject } from "./playbackProject";
import { addClipTypes, addProject, addVideos, createTables, link, makeVideo } from "./seed";

const player = (page: Page) => page.getByTestId("player");
const videoOf = (locator: Locator) =>
  locator.evaluate((v: HTMLVideoElement) => ({
    time: v.currentTime,
    paused: v.paused,
    rate: v.playbackRate,
    pitch: v.preservesPitch,
    duration: v.duration || 0,
  }));

// Waits until the player has settled after a seek.
const settled = (locator: Locator) =>
  locator.evaluate(
    (v: HTMLVideoElement) =>
      new Promise<number>((resolve) => {
        if (!v.seeking) resolve(v.currentTime);
        else v.addEventListener("seeked", () => resolve(v.currentTime), { once: true });
      }),
  );

async function openAnalysis(page: Page, devserver: Devserver): Promise<void> {
  const path = makeVideo(devserver.tmpDir, "tackle.mp4", { seconds: 12, rate: 25 });
  const db = await createTables(devserver);
  await addClipTypes(db, [{ id: 1, name: "Tackle", sort_order: 1 }]);
  await addVideos(db, [{ id: "v1", name: "Derby", path }]);
  await page.goto(`${devserver.url}videos/v1/analysis`);
  await expect
    .poll(async () => (await videoOf(player(page))).duration, { timeout: 20_000 })
    .toBeGreaterThan(11);
}

test("analysis page: frame steps land on the frames of a 25 fps video; jumps, speed with the pitch kept, time to the frame", async ({
  page,
  devserver,
}) => {
  await openAnalysis(page, devserver);
  const video = player(page);
  const time = page.getByTestId("transport-time");
  await expect(time).toHaveText("00:00.00 / 00:12.00");

  // From the paused video at exactly 5 s, period moves one frame (0.04 s at 25 fps) onto the
  // next frame's own time, and a mark set there reads that time; comma goes back one.
  await page.keyboard.press("ArrowRight");
  await expect.poll(() => settled(video)).toBe(5);
  await page.keyboard.press(".");
  const first = await settled(video);
  expect(first).toBeCloseTo(5.04, 6);
  await page.keyboard.press("s");
  await expect(page.getByTestId("marks")).toHaveText("START: 0:05.04 | END: -");
  await page.keyboard.press(".");
  const second = await settled(video);
  expect(second).toBeCloseTo(5.08, 6);
  await page.keyboard.press(",");
  expect(await settled(video)).toBeCloseTo(first, 6);
  await page.getByTestId("transport-frame-forward").click();
  expect(await settled(video)).toBeCloseTo(second, 6);
  expect((await videoOf(video)).paused).toBe(true);
  // The time to the frame: 5 s and the frame in that second.
  await expect(time).toHaveText("00:05.02 / 00:12.00");
  await screenshot(page, "player-analysis-transport.png");

  // Shift+arrows: 1 s; arrows: 5 s.
  await page.keyboard.press("Shift+ArrowLeft");
  expect(await settled(video)).toBeCloseTo(second - 1, 4);
  await page.keyboard.press("Shift+ArrowRight");
  expect(await settled(video)).toBeCloseTo(second, 4);

  // L and J change the speed one step; the control shows it; the pitch is kept.
  await page.keyboard.press("j");
  await page.keyboard.press("j");
  await page.keyboard.press("j");
  await expect(page.getByTestId("transport-speed")).toHaveValue("0.25");
  expect(await videoOf(video)).toMatchObject({ rate: 0.25, pitch: true });
  await page.keyboard.press("l");
  await page.keyboard.press("l");
  expect((await videoOf(video)).rate).toBe(0.75);
  await page.getByTestId("transport-speed").selectOption("2");
  expect((await videoOf(video)).rate).toBe(2);
  // K pauses.
  await video.evaluate((v: HTMLVideoElement) => v.play());
  await page.keyboard.press("k");
  expect((await videoOf(video)).paused).toBe(true);

  // In a text field the keys type.
  await page.getByPlaceholder("Note (shown as a subtitle)").fill("");
  await page.getByPlaceholder("Note (shown as a subtitle)").press("j");
  await page.getByPlaceholder("Note (shown as a subtitle)").press(".");
  await expect(page.getByPlaceholder("Note (shown as a subtitle)")).toHaveValue("j.");
  expect((await videoOf(video)).rate).toBe(2);
});

test("analysis page: a frame step pauses playback, on a frame's own time", async ({
  page,
  devserver,
}) => {
  await openAnalysis(page, devserver);
  const video = player(page);
  await video.evaluate((v: HTMLVideoElement) => v.play());
  await expect.poll(async () => (await videoOf(video)).time).toBeGreaterThan(1);
  await page.keyboard.press(".");
  const landed = await settled(video);
  expect((await videoOf(video)).paused).toBe(true);
  expect(landed * 25).toBeCloseTo(Math.round(landed * 25), 6);
});

test("analysis page: the loop repeats between the START and END marks; ? shows the shortcuts", async ({
  page,
  devserver,
}) => {
  await openAnalysis(page, devserver);
  const video = player(page);
  await video.evaluate((v: HTMLVideoElement) => {
    v.currentTime = 2;
  });
  await settled(video);
  await page.keyboard.press("s");
  await video.evaluate((v: HTMLVideoElement) => {
    v.currentTime = 3;
  });
  await settled(video);
  await page.keyboard.press("e");
  await page.keyboard.press("r");
  await expect(page.getByTestId("transport-loop")).toHaveAttribute("aria-pressed", "true");
  // Switched on at the END mark: back to START, and the stretch plays again and again.
  await video.evaluate((v: HTMLVideoElement) => v.play());
  const times: number[] = [];
  for (let i = 0; i < 30; i++) {
    times.push((await videoOf(video)).time);
    await page.waitForTimeout(100);
  }
  expect(Math.max(...times)).toBeLessThan(3.3);
  expect(Math.min(...times)).toBeGreaterThanOrEqual(1.99);
  // It went back at least once: a later time below an earlier one.
  expect(times.some((t, i) => i > 0 && t < times[i - 1] - 0.3)).toBe(true);
  await page.keyboard.press("r");
  await video.evaluate((v: HTMLVideoElement) => v.pause());

  await page.keyboard.press("?");
  const panel = page.getByRole("dialog");
  await expect(panel).toContainText("Keyboard shortcuts");
  for (const text of [
    "Space",
    "Slower",
    "Faster",
    "One frame back",
    "1 s back / forward",
    "Set the START mark",
  ]) {
    await expect(panel).toContainText(text);
  }
  await screenshot(page, "player-shortcuts.png");
  await page.keyboard.press("Escape");
  await expect(panel).toBeHidden();
});

test("playback page: the speed stays when the next clip plays; the loop repeats the clip", async ({
  page,
  devserver,
}) => {
  await seedProject(devserver);
  await openPlayback(page, devserver);
  const video = player(page);
  // The transport acts once a clip's video is in the player.
  await card(page, "c1").getByRole("button", { name: "📍 Go" }).click();
  await expect(page.getByTestId("transport-speed")).toBeEnabled({ timeout: 20_000 });
  await page.getByTestId("transport-speed").selectOption("0.5");
  await page.getByRole("button", { name: /^Play All/ }).click();
  // c1 (video A) then c2 (video B): a new source, and still at half speed.
  await expect(page.getByTestId("now-line")).toContainText("Match B", { timeout: 20_000 });
  await expect.poll(async () => (await videoOf(video)).rate).toBe(0.5);
  expect((await videoOf(video)).pitch).toBe(true);
  await screenshot(page, "player-playback-transport.png");

  // Loop on: c2 (1.0–2.0) plays again from its start instead of moving on.
  await page.keyboard.press("r");
  await page.getByTestId("transport-speed").selectOption("1");
  const times: number[] = [];
  for (let i = 0; i < 30; i++) {
    times.push((await videoOf(video)).time);
    await page.waitForTimeout(100);
  }
  await expect(page.getByTestId("now-line")).toContainText("Match B");
  await expect(page.getByTestId("now-line")).toContainText("0:01.00 - 0:02.00");
  expect(times.some((t, i) => i > 0 && t < times[i - 1] - 0.4)).toBe(true);
  // Time reports come a few times a second: the jump back follows the end within one.
  expect(Math.max(...times)).toBeLessThan(2.6);
});

test("library and project cards: posters for real files with length and size, a placeholder for a missing one", async ({
  page,
  devserver,
}) => {
  const wide = makeVideo(devserver.tmpDir, "wide.mp4", { seconds: 8, size: "640x360" });
  const db = await createTables(devserver);
  await addProject(db, { id: "p1", name: "League" });
  await addVideos(db, [
    { id: "w", name: "Wide", path: wide },
    { id: "g", name: "Gone", path: join(devserver.tmpDir, "gone.mp4") },
  ]);
  await link(db, "p1", "w");
  await link(db, "p1", "g");

  await page.goto(`${devserver.url}videos`);
  const card = (name: string) =>
    page.getByTestId("video-card").filter({ has: page.getByText(name, { exact: true }) });
  const poster = card("Wide").getByTestId("video-poster");
  await expect(poster).toHaveAttribute("data-state", "ready", { timeout: 20_000 });
  await expect(poster.locator("img")).toHaveJSProperty("naturalWidth", 320);
  await expect(poster.locator("img")).toHaveJSProperty("naturalHeight", 180);
  await expect(poster.getByTestId("video-facts")).toHaveText("0:08 · 640×360");
  const gone = card("Gone").getByTestId("video-poster");
  await expect(gone).toHaveAttribute("data-state", "missing");
  await expect(gone).toHaveText("File not found");
  await screenshot(page, "player-library-posters.png");

  // One poster file per file version, in the user's cache folder.
  const posters = join(devserver.configDir, "..", "cache", "com.tivra.tivra-desk", "posters");
  expect(readdirSync(posters).filter((name) => name.endsWith(".jpg"))).toHaveLength(1);

  // The project's cards show the same, from the poster already made.
  await page.goto(`${devserver.url}projects/p1`);
  await expect(card("Wide").getByTestId("video-poster")).toHaveAttribute("data-state", "ready", {
    timeout: 20_000,
  });
  await expect(card("Gone").getByTestId("video-poster")).toHaveText("File not found");
  await screenshot(page, "player-project-posters.png");
});

// Last in the file: it leaves posters of its videos in the cache the test above counts.
test("every player with a transport has only the transport's controls and time", async ({
  page,
  devserver,
}) => {
  await seedProject(devserver);
  await openPlayback(page, devserver);
  const video = player(page);
  await page.getByRole("button", { name: /^Play All/ }).click();
  // Play All runs to the end of the last clip (d1 of video A, 1.5–2.2 s) and stops there.
  await expect(page.getByTestId("now-line")).toContainText("0:01.50 - 0:02.20", {
    timeout: 30_000,
  });
  await expect(page.getByTestId("clip-timeline")).not.toContainText("Now Playing", {
    timeout: 10_000,
  });
  await expect(video).not.toHaveAttribute("controls");
  await expect(page.getByTestId("transport-time")).toHaveCount(1);
  const stopped = await videoOf(video);
  expect(stopped.paused).toBe(true);
  await expect(page.getByTestId("transport-time")).toHaveText(
    `${frameTimeText(stopped.time, 25)} / ${frameTimeText(stopped.duration, 25)}`,
  );

  await page.goto(`${devserver.url}videos/A/analysis`);
  await expect
    .poll(async () => (await videoOf(player(page))).duration, { timeout: 20_000 })
    .toBeGreaterThan(5);
  await expect(player(page)).not.toHaveAttribute("controls");

  await page.goto(`${devserver.url}videos`);
  await page
    .getByTestId("video-card")
    .filter({ hasText: "Match B" })
    .getByRole("button", { name: "Play" })
    .click();
  const panel = page.getByTestId("player-panel");
  await expect(panel.getByTestId("transport")).toBeVisible();
  await expect(panel.locator("video")).not.toHaveAttribute("controls");
});
