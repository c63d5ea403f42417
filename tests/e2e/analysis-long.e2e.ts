// The analysis page with more clips than it draws at once: the card column and the timeline
// draw only what is in and near sight, and what comes into sight works like the rest.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { type Devserver, expect, test } from "./fixtures";
import { addClipTypes, addVideos, createTables, makeVideo } from "./seed";

const CLIPS = 400;
const SECONDS = 600;

let videoDir: string;
let videoPath: string;

test.beforeAll(() => {
  videoDir = mkdtempSync(join(tmpdir(), "tivra-analysis-long-"));
  videoPath = makeVideo(videoDir, "match.mp4", { seconds: SECONDS, size: "96x54", rate: 5 });
});

test.afterAll(() => {
  rmSync(videoDir, { recursive: true, force: true });
});

// Clip i of type 1 + i % 2 from i × 1.4 s to 1 s later; the last one, "last", alone near the
// end of the video. Loaded order: type 1 by start, then type 2 by start.
async function open(devserver: Devserver, page: Page): Promise<void> {
  const db = await createTables(devserver);
  await addClipTypes(db, [
    { id: 1, name: "Attack", sort_order: 1 },
    { id: 2, name: "Defence", sort_order: 2 },
  ]);
  await addVideos(db, [{ id: "v1", name: "Final", path: videoPath }]);
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
     INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at)
     SELECT 'k' || i, 'v1', 1 + i % 2, i * 1.4, i * 1.4 + 1, 'Note ' || i, datetime('now')
     FROM n`,
    [CLIPS - 2],
  );
  await db.execute(
    "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ('last', 'v1', 2, 580, 585, 'Late goal', datetime('now'))",
  );
  await page.goto(`${devserver.url}videos/v1/analysis`);
  await expect(page.getByTestId("clip-count")).toHaveText(String(CLIPS));
  await expect
    .poll(() => player(page).evaluate((v: HTMLVideoElement) => v.duration || 0), {
      timeout: 20_000,
    })
    .toBeGreaterThan(SECONDS - 1);
}

const player = (page: Page) => page.getByTestId("player");
const playerTime = (page: Page) => player(page).evaluate((v: HTMLVideoElement) => v.currentTime);
const card = (page: Page, id: string) =>
  page.locator(`[data-testid="clip-card"][data-clip-id="${id}"]`);
const bar = (page: Page, id: string) =>
  page.locator(`[data-testid="timeline-bar"][data-clip-id="${id}"]`);

test("a card scrolled to at the end of a long column plays its clip", async ({
  page,
  devserver,
}) => {
  await open(devserver, page);
  const drawn = await page.getByTestId("clip-card").count();
  expect(drawn).toBeGreaterThan(3);
  expect(drawn).toBeLessThan(CLIPS / 4);
  await expect(card(page, "last")).toHaveCount(0);

  // The wheel, as a user scrolls: the list's last card comes into sight, in list order.
  const column = page.getByTestId("clip-column");
  await column.hover();
  await expect(async () => {
    await page.mouse.wheel(0, 20_000);
    await expect(card(page, "last")).toBeInViewport();
  }).toPass();
  const ids = await page
    .getByTestId("clip-card")
    .evaluateAll((cards) => cards.map((c) => c.getAttribute("data-clip-id")));
  expect(ids.at(-1)).toBe("last");
  expect(ids.at(-2)).toBe(`k${CLIPS - 3}`);
  await expect(card(page, "last").getByTestId("clip-note")).toHaveText("Late goal");

  await card(page, "last").getByRole("button", { name: "Play" }).click();
  await expect(card(page, "last")).toHaveClass(/an-card--current/);
  await expect(page.getByTestId("timeline-now-playing")).toContainText("Defence");
  await expect.poll(() => playerTime(page)).toBeGreaterThan(580.2);
  // It stops at its end, as any clip does.
  await expect
    .poll(() => player(page).evaluate((v: HTMLVideoElement) => v.paused), { timeout: 15_000 })
    .toBe(true);
  expect(await playerTime(page)).toBeGreaterThanOrEqual(585);
  expect(await playerTime(page)).toBeLessThan(586);
});

test("a focused card and an edited card stay while the column scrolls away from them", async ({
  page,
  devserver,
}) => {
  await open(devserver, page);
  const first = card(page, "k0");
  await first.getByRole("button", { name: "Edit clip" }).click();
  await expect(first.getByPlaceholder("Subtitle")).toHaveValue("Note 0");
  await first.getByRole("button", { name: "Go to start" }).focus();

  const column = page.getByTestId("clip-column");
  await column.evaluate((c) => {
    c.scrollTop = c.scrollHeight;
  });
  await expect(card(page, "last")).toBeInViewport();
  await expect(first).toHaveCount(1);
  await expect(first.getByRole("button", { name: "Go to start" })).toBeFocused();
  await expect(first.getByPlaceholder("Subtitle")).toHaveValue("Note 0");

  // Escape outside a text field closes the form; the card may then go like any other.
  await page.keyboard.press("Escape");
  await expect(first.getByPlaceholder("Subtitle")).toHaveCount(0);
  await expect(first).toHaveCount(1);
  await page.getByTestId("note-field").focus();
  await expect(first).toHaveCount(0);
});

test("Tab walks the cards' buttons in list order past the first drawn cards", async ({
  page,
  devserver,
}) => {
  await open(devserver, page);
  await card(page, "k0").getByRole("button", { name: "Play" }).focus();
  // Four buttons a card; type 1's clips come first, by start: k0, k2, k4, ...
  const steps = 30;
  for (let i = 0; i < steps * 4; i++) await page.keyboard.press("Tab");
  const focused = page.locator(":focus");
  await expect(focused).toHaveText("Play");
  await expect(card(page, `k${steps * 2}`)).toBeInViewport();
  expect(
    await focused.evaluate((b) => b.closest("[data-clip-id]")?.getAttribute("data-clip-id")),
  ).toBe(`k${steps * 2}`);
});

test("a bar out of the drawn stretch appears when zoomed in and scrolled to", async ({
  page,
  devserver,
}) => {
  await open(devserver, page);
  await expect(bar(page, "last")).toHaveCount(1);
  // At 30x the video is 18000 px wide; around its start, the late clip is not drawn.
  for (let i = 0; i < 5; i++) await page.getByTestId("timeline-zoom-in").click();
  await expect(page.getByTestId("timeline-zoom-text")).toHaveText("30x");
  await expect(bar(page, "last")).toHaveCount(0);
  await expect(bar(page, "k0")).toHaveCount(1);

  // Scrolled by hand while paused: the bar is there, at its place, and a click on it goes to
  // its start.
  const box = page.getByTestId("timeline-scroll");
  await box.evaluate((b) => {
    b.scrollLeft = 580 * 30 - 200;
  });
  await expect(bar(page, "last")).toBeInViewport();
  await expect(bar(page, "k0")).toHaveCount(0);
  await bar(page, "last").click();
  await expect.poll(() => playerTime(page)).toBeCloseTo(580, 1);
  await expect(page.getByTestId("timeline-now-playing")).toContainText("Defence");

  // Followed by the play head: back to the start, the first bars are drawn again.
  await player(page).evaluate((v: HTMLVideoElement) => {
    v.currentTime = 1;
  });
  await expect(bar(page, "k0")).toBeInViewport();
});
