// The clip timeline in Chromium, on its stand-alone harness page (bench/timeline): both page
// variants over a simulated player whose seeks and clip requests are recorded. Needs no
// devserver.
import { join } from "node:path";
import type { BrowserContext, Locator, Page } from "@playwright/test";
import { expect, OUTPUT_DIR, test } from "./fixtures";

interface HarnessEvent {
  kind: string;
  page: string;
  value: string | number;
}

declare global {
  interface Window {
    __harness?: {
      events: HarnessEvent[];
      setTime(seconds: number): void;
      setDuration(seconds: number): void;
    };
  }
}

const harnessDir = join(OUTPUT_DIR, "timeline-harness");

test.beforeAll(async () => {
  const { buildHarness } = await import("../../bench/timeline/build.mjs");
  await buildHarness(harnessDir);
});

async function openHarness(context: BrowserContext): Promise<Page> {
  const { serveHarness } = await import("../../bench/timeline/serve.mjs");
  const url = await serveHarness(context, harnessDir);
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  await page.waitForFunction(() => window.__harness !== undefined);
  return page;
}

// The analysis page's timeline and where things are in it.
function analysis(page: Page) {
  const root = page.getByTestId("analysis");
  const scroll = root.getByTestId("timeline-scroll");
  return {
    root,
    scroll,
    async box() {
      const box = await scroll.boundingBox();
      if (!box) throw new Error("no timeline");
      return box;
    },
    scrollLeft: () => scroll.evaluate((el) => el.scrollLeft),
    visibleWidth: () => scroll.evaluate((el) => el.clientWidth),
    // Window x of the play head line's left edge.
    async playHeadX() {
      const box = await root.getByTestId("timeline-playhead").boundingBox();
      if (!box) throw new Error("no play head");
      return box.x;
    },
  };
}

async function events(page: Page): Promise<HarnessEvent[]> {
  return page.evaluate(() => window.__harness?.events ?? []);
}

async function lastSeek(page: Page): Promise<number> {
  const seeks = (await events(page)).filter((e) => e.kind === "seek" && e.page === "analysis");
  return Number(seeks[seeks.length - 1]?.value);
}

// Within a pixel: scroll offsets and box edges may be rounded.
function expectNear(actual: number, expected: number) {
  expect(Math.abs(actual - expected)).toBeLessThanOrEqual(1);
}

async function clickTimes(locator: Locator, times: number) {
  for (let i = 0; i < times; i++) await locator.click();
}

test("clicks on the ruler and lanes seek; bars and lane buttons do not", async ({ context }) => {
  const page = await openHarness(context);
  const tl = analysis(page);
  const box = await tl.box();
  expect(await tl.scrollLeft()).toBe(0); // 75.3 s at zoom 4 is near the start

  // The ruler at 100 s, and the empty "Set piece" lane (third) at 200 s.
  await page.mouse.click(box.x + 140 + 100 * 4, box.y + 14);
  expect(await lastSeek(page)).toBeCloseTo(100, 0);
  await expect(tl.root.getByTestId("timeline-time")).toHaveText(/^1:(39|40)\.\d\d$/);
  await page.mouse.click(box.x + 140 + 200 * 4, box.y + 28 + 2 * 32 + 16);
  expect(await lastSeek(page)).toBeCloseTo(200, 0);
  // The play head follows the page's time; follow mode scrolled it to the middle.
  expectNear(
    (await tl.playHeadX()) - box.x,
    140 + (await lastSeek(page)) * 4 - (await tl.scrollLeft()),
  );
  expect(await tl.scrollLeft()).toBeGreaterThan(0);

  const seeksBefore = (await events(page)).filter((e) => e.kind === "seek").length;
  const bar = tl.root.getByTestId("timeline-bar").first();
  const clipId = await bar.getAttribute("data-clip-id");
  await bar.click();
  await tl.root.getByTestId("timeline-lane-play").first().click();
  await tl.root.getByTestId("timeline-play-all").click();
  await tl.root.getByTestId("timeline-lane-label").first().locator("span").first().click();
  const after = await events(page);
  expect(after.filter((e) => e.kind === "seek")).toHaveLength(seeksBefore);
  expect(after.slice(-3).map((e) => [e.kind, e.value])).toEqual([
    ["go to clip", clipId],
    ["play lane", "Attack"],
    ["play all", 13],
  ]);
  await expect(tl.root.getByTestId("timeline-now-playing")).toHaveText("🎬 Now Playing: Attack");
});

test("zoom steps keep the followed play head in the middle", async ({ context }) => {
  const page = await openHarness(context);
  const tl = analysis(page);
  const zoomText = tl.root.getByTestId("timeline-zoom-text");
  await page.evaluate(() => window.__harness?.setTime(300));
  const box = await tl.box();
  const middle = box.x + 140 + (await tl.visibleWidth()) / 2;
  await expect.poll(async () => Math.abs((await tl.playHeadX()) - middle)).toBeLessThanOrEqual(1);

  const seen: string[] = [];
  for (let i = 0; i < 6; i++) {
    await tl.root.getByTestId("timeline-zoom-in").click();
    seen.push((await zoomText.textContent()) ?? "");
    expectNear(await tl.playHeadX(), middle);
  }
  for (let i = 0; i < 11; i++) {
    await tl.root.getByTestId("timeline-zoom-out").click();
    seen.push((await zoomText.textContent()) ?? "");
  }
  expect(seen).toEqual(
    ["6x", "9x", "14x", "20x", "30x", "30x"].concat([
      "20x",
      "13x",
      "9x",
      "6x",
      "4x",
      "3x",
      "2x",
      "1x",
      "1x",
      "1x",
      "1x",
    ]),
  );
  // At 0.5 the ten minutes take 300 px of an 800-wide track.
  await expect(tl.root.getByTestId("timeline-tracks")).toHaveCSS("width", "800px");

  // Hidden while the duration is unknown, and back with the zoom it had.
  await page.evaluate(() => window.__harness?.setDuration(0));
  await expect(page.getByTestId("clip-timeline")).toHaveCount(0);
  await page.evaluate(() => window.__harness?.setDuration(600));
  await expect(zoomText).toHaveText("1x");
});

test("dragging the play head seeks anywhere in the window, clamped to the video", async ({
  context,
}) => {
  const page = await openHarness(context);
  const tl = analysis(page);
  await clickTimes(tl.root.getByTestId("timeline-zoom-out"), 6); // 0.5: the whole video in view
  const box = await tl.box();
  const handle = await tl.root.getByTestId("timeline-playhead-handle").boundingBox();
  if (!handle) throw new Error("no handle");

  await page.mouse.move(handle.x + 7, handle.y + handle.height - 3);
  await page.mouse.down();
  await page.mouse.move(box.x + 140 + 100 * 0.5, box.y + 40);
  expect(await lastSeek(page)).toBeCloseTo(100, 0);
  await page.mouse.move(2, 790); // far outside the timeline, left of the track
  expect(await lastSeek(page)).toBe(0);
  await page.mouse.move(1270, 5); // right of the video's end
  expect(await lastSeek(page)).toBe(600);
  await page.mouse.up();
  const count = (await events(page)).length;
  await page.mouse.move(box.x + 300, box.y + 40);
  expect(await events(page)).toHaveLength(count); // no drag after the release
});

test("follow mode is off while dragging and back one second after the release", async ({
  context,
}) => {
  const page = await openHarness(context);
  const tl = analysis(page);
  await page.evaluate(() => {
    window.__harness?.setDuration(3600);
    window.__harness?.setTime(1000);
  });
  const width = await tl.visibleWidth();
  const followedAt = async (seconds: number) =>
    Math.abs((await tl.scrollLeft()) - (seconds * 4 - width / 2));
  await expect.poll(() => followedAt(1000)).toBeLessThanOrEqual(1);
  const followed = await tl.scrollLeft();

  const handle = await tl.root.getByTestId("timeline-playhead-handle").boundingBox();
  if (!handle) throw new Error("no handle");
  await page.mouse.move(handle.x + 7, handle.y + handle.height - 3);
  await page.mouse.down();
  await page.mouse.move(handle.x + 7 + 200, handle.y + 40);
  const dragged = await lastSeek(page);
  expect(dragged).toBeCloseTo(1050, 0);
  expect(await tl.scrollLeft()).toBe(followed); // the play head moved, the box did not
  await page.mouse.up();
  const released = Date.now();
  await page.waitForTimeout(500);
  expect(await tl.scrollLeft()).toBe(followed);
  await expect.poll(() => followedAt(dragged)).toBeLessThanOrEqual(1);
  expect(Date.now() - released).toBeGreaterThanOrEqual(950);

  // Paused, the user may scroll away; the next time report brings the play head back.
  await tl.scroll.evaluate((el) => {
    el.scrollLeft = 0;
  });
  await page.waitForTimeout(300);
  expect(await tl.scrollLeft()).toBe(0);
  await page.evaluate(() => window.__harness?.setTime(1100));
  await expect.poll(() => followedAt(1100)).toBeLessThanOrEqual(1);
});
