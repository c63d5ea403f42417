// Fast-seek copies in Chromium against the real core: a video larger than the copy gets one
// made in the background; the player moves to it without moving the time, tags on it keep
// the original's times, "Original" shows the original; the library says how far a copy is
// and can remove them all.
import type { Page } from "@playwright/test";
import { holdCalls, messages, screenshot } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import { addClipTypes, addVideos, createTables, makeVideo } from "./seed";

const player = (page: Page) => page.getByTestId("player");
const playerState = (page: Page) =>
  player(page).evaluate((v: HTMLVideoElement) => ({
    src: v.getAttribute("src") ?? "",
    time: v.currentTime,
    paused: v.paused,
    duration: v.duration || 0,
  }));
// The time once the player has settled after a seek.
const settledTime = (page: Page) =>
  player(page).evaluate(
    (v: HTMLVideoElement) =>
      new Promise<number>((resolve) => {
        if (!v.seeking && v.readyState >= 2) resolve(v.currentTime);
        else v.addEventListener("seeked", () => resolve(v.currentTime), { once: true });
      }),
  );
const onCopy = (src: string) => decodeURIComponent(src).includes("/seek-copies/");

// Pauses the player at `seconds`, as its own controls would.
async function moveTo(page: Page, seconds: number): Promise<void> {
  await player(page).evaluate(async (v: HTMLVideoElement, s) => {
    v.pause();
    const seeked = new Promise((resolve) => v.addEventListener("seeked", resolve, { once: true }));
    v.currentTime = s;
    await seeked;
  }, seconds);
}

// A video whose picture (1024×576) is larger than a copy's 540 lines.
function largeVideo(devserver: Devserver): string {
  return makeVideo(devserver.tmpDir, "derby hd.mp4", { seconds: 8, size: "1024x576" });
}

test("analysis page: the player moves to the copy once it is ready, at its time and paused; clips tagged on it keep the player's times; Original shows the original", async ({
  page,
  devserver,
}) => {
  const path = largeVideo(devserver);
  const db = await createTables(devserver);
  await addClipTypes(db, [{ id: 1, name: "Tackle", sort_order: 1 }]);
  await addVideos(db, [{ id: "v1", name: "Derby", path }]);
  // The copy is asked for when the video is first opened; held here until the player stands
  // where the test wants it.
  const asked = await holdCalls(page, (call) => call.cmd === "request_seek_copy");
  await page.goto(`${devserver.url}videos/v1/analysis`);
  await expect.poll(async () => (await playerState(page)).duration).toBeGreaterThan(7);
  await expect.poll(() => asked.held()).toBe(1);
  const original = await devserver.invoke<string>("get_video_stream_url", { path });
  await moveTo(page, 3.2);
  expect((await playerState(page)).src).toBe(original);

  asked.release();
  const toggle = page.getByTestId("transport-original");
  await expect(toggle).toBeVisible({ timeout: 60_000 });
  await expect.poll(async () => onCopy((await playerState(page)).src)).toBe(true);
  expect(await settledTime(page)).toBe(3.2);
  expect((await playerState(page)).paused).toBe(true);
  await expect(toggle).toHaveAttribute("aria-pressed", "false");
  await expect(page.getByTestId("transport-time")).toHaveText("00:03.05 / 00:08.00");
  await screenshot(page, "fast-seek-analysis.png");

  // A frame step on the copy lands on the next frame's own time; the clip keeps the times.
  await page.keyboard.press(".");
  expect(await settledTime(page)).toBeCloseTo(3.24, 6);
  await page.keyboard.press("s");
  await moveTo(page, 5);
  await page.keyboard.press("e");
  await page.keyboard.press("Control+s");
  await expect(page.getByTestId("clip-card")).toHaveCount(1);
  const [clip] = await db.select<{ start: number; end: number }>("SELECT start, end FROM clips");
  expect(clip.start).toBeCloseTo(3.24, 6);
  expect(clip.end).toBe(5);

  // "Original": the original's full picture at the same time and state, and back.
  await toggle.click();
  await expect(toggle).toHaveAttribute("aria-pressed", "true");
  await expect.poll(async () => (await playerState(page)).src).toBe(original);
  expect(await settledTime(page)).toBe(5);
  expect((await playerState(page)).paused).toBe(true);
  await toggle.click();
  await expect.poll(async () => onCopy((await playerState(page)).src)).toBe(true);
  expect(await settledTime(page)).toBe(5);
});

test("library: a video added to the library gets its copy in the background and its card says so; Clear fast-seek copies removes them all", async ({
  page,
  devserver,
}) => {
  const path = largeVideo(devserver);
  await page.goto(`${devserver.url}videos`);
  await page.getByRole("button", { name: "Add Video" }).first().click();
  await page.getByRole("dialog").getByPlaceholder("e.g., Final Match Highlights").fill("Derby");
  await devserver.queueDialogAnswers(path);
  await page.getByRole("dialog").getByRole("button", { name: "Add", exact: true }).click();

  const line = page.getByTestId("seek-copy-line");
  await expect(line).toHaveText("⚡ Fast seeking ready", { timeout: 60_000 });
  // (The copies of this run's earlier tests are there too.)
  const usage = await devserver.invoke<{ bytes: number; count: number }>("get_seek_copies_usage");
  expect(usage.count).toBeGreaterThanOrEqual(1);
  expect(usage.bytes).toBeGreaterThan(0);
  await screenshot(page, "fast-seek-library.png");

  // The scripted dialogs answer "Ok" to the question.
  await page.getByTestId("clear-seek-copies").click();
  await expect(line).toHaveCount(0);
  await expect.poll(async () => (await messages(devserver)).length).toBe(2);
  const [question, told] = await messages(devserver);
  expect(question).toMatch(
    /^Remove every fast-seek copy \(\d.* (bytes|KB|MB)\)\? Videos play from their original files until a copy is made again\.$/,
  );
  expect(told).toMatch(/^Fast-seek copies removed: .* freed\.$/);
  expect((await devserver.invoke<{ count: number }>("get_seek_copies_usage")).count).toBe(0);
});
