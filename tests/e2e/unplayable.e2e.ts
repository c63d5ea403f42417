// Videos the player cannot play, in each of the three players: a plain message over the
// player says so and why, and a queue on the playback page moves on past such a clip.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import { messages, screenshot } from "./calls";
import { expect, test } from "./fixtures";
import { openPlayback, seedProject } from "./playbackProject";
import { addClip, addClipTypes, addVideos, createTables, link } from "./seed";

// A file that is there but is no video.
function notAVideo(dir: string): string {
  const path = join(dir, "notes.mp4");
  writeFileSync(path, "These are the coach's notes, not a video.\n");
  return path;
}

const notice = (scope: Page | Locator) => scope.getByTestId("unplayable");

// Under the message the transport cannot act: its controls are off, only its shortcuts panel
// opens; and the player shows none of the web view's own controls (nor their spinner).
async function transportIsOff(scope: Page | Locator): Promise<void> {
  const transport = scope.getByTestId("transport");
  for (const id of ["step-back", "frame-back", "toggle-play", "frame-forward", "step-forward"]) {
    await expect(transport.getByTestId(`transport-${id}`)).toBeDisabled();
  }
  await expect(transport.getByTestId("transport-speed")).toBeDisabled();
  await expect(transport.getByTestId("transport-loop")).toBeDisabled();
  await expect(transport.getByTestId("transport-shortcuts")).toBeEnabled();
  await expect(scope.locator("video")).not.toHaveAttribute("controls");
}

test("the library's player names a missing file", async ({ page, devserver }) => {
  const db = await createTables(devserver);
  await addVideos(db, [
    { id: "gone", name: "Moved Away", path: join(devserver.tmpDir, "gone.mp4") },
  ]);
  await page.goto(`${devserver.url}videos`);
  const videoCard = page.getByTestId("video-card").filter({ hasText: "Moved Away" });
  await videoCard.getByRole("button", { name: "Play" }).click();
  const panel = page.getByTestId("player-panel");
  await expect(notice(panel).locator("p")).toHaveText([
    "This video cannot be played.",
    "The file is missing.",
  ]);
  await transportIsOff(panel);
  await screenshot(page, "unplayable-library.png");
  expect(await messages(devserver)).toEqual([]);
});

test("the analysis page's player names a file that is not a video; the page still works", async ({
  page,
  devserver,
}) => {
  const db = await createTables(devserver);
  await addClipTypes(db, [{ id: 1, name: "Attack", sort_order: 1 }]);
  await addVideos(db, [{ id: "n", name: "Notes", path: notAVideo(devserver.tmpDir) }]);
  await page.goto(`${devserver.url}videos/n/analysis`);
  await expect(notice(page).locator("p")).toHaveText([
    "This video cannot be played.",
    "The file is not a supported video.",
  ]);
  await expect(page.getByTestId("tagging-bar")).toBeVisible();
  await transportIsOff(page);
  // Its keys neither: "." steps no frame, Space plays nothing; the page's own keys still act.
  await page.keyboard.press(".");
  await page.keyboard.press("Space");
  await page.keyboard.press("s");
  await expect(page.getByTestId("marks")).toHaveText("START: 0:00.00 | END: -");
  expect(
    await page.getByTestId("player").evaluate((v: HTMLVideoElement) => [v.currentTime, v.paused]),
  ).toEqual([0, true]);
  await screenshot(page, "unplayable-analysis.png");
});

test("a queue on the playback page shows the message on an unplayable clip and moves on", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver, [
    { id: "c1", video: "A", type: 1, start: 0.5, end: 1.1 },
    { id: "c3", video: "B", type: 1, start: 3, end: 3.6 },
  ]);
  await addVideos(db, [{ id: "N", name: "Notes", path: notAVideo(devserver.tmpDir) }]);
  await link(db, "p1", "N");
  await addClip(db, { id: "c2", video_id: "N", clip_type_id: 1, start: 2, end: 2.5 });
  await openPlayback(page, devserver);
  await page.getByRole("button", { name: "Play All (3)" }).click();
  const timeline = page.getByTestId("clip-timeline");
  await expect(timeline.getByTestId("timeline-now-playing")).toHaveText(
    "🎬 Now Playing: Attack · Match A",
  );
  await expect(notice(page).locator("p")).toHaveText(
    ["This video cannot be played.", "The file is not a supported video."],
    { timeout: 20_000 },
  );
  const shownAt = Date.now();
  await screenshot(page, "unplayable-playback.png");
  // About two seconds later the queue goes on with the next clip, of video B.
  await expect(page.getByTestId("now-line")).toHaveText(
    "🎬 Now: Match B / Attack / 0:03.00 - 0:03.60",
    { timeout: 20_000 },
  );
  expect(Date.now() - shownAt).toBeGreaterThan(1000);
  await expect(notice(page)).toHaveCount(0);
  await expect(timeline.getByTestId("timeline-now-playing")).toHaveText(
    "🎬 Now Playing: Attack · Match B",
  );
  // Bars of the three videos share the axis; their tooltips tell them apart.
  await expect(timeline.locator('[data-clip-id="c2"]')).toHaveAttribute(
    "title",
    "Attack 0:02.00 - 0:02.50 · Notes",
  );
  expect(await messages(devserver)).toEqual([]);
});
