// The project playback page in Chromium against the real core: clips of two videos played
// one after another across them, going to a clip, the edit form, the filter and the empty
// project.
import type { Page } from "@playwright/test";
import { messages, screenshot } from "./calls";
import { expect, test } from "./fixtures";
import { card, openPlayback, PROJECT, seedProject, shownIds } from "./playbackProject";
import { addProject, createTables } from "./seed";

declare global {
  interface Window {
    __playerLog?: string[];
  }
}

// Records, on the page's player, every new source ("load A") and every seek with the time it
// goes to ("seek B 2.2"), naming the videos by the file names of their stream URLs.
async function recordPlayer(page: Page): Promise<() => Promise<string[]>> {
  await page.getByTestId("player").evaluate((video: HTMLVideoElement) => {
    window.__playerLog = [];
    const name = () => (decodeURIComponent(video.currentSrc).includes("match a") ? "A" : "B");
    video.addEventListener("loadstart", () => window.__playerLog?.push(`load ${name()}`));
    video.addEventListener("seeking", () =>
      window.__playerLog?.push(`seek ${name()} ${Math.round(video.currentTime * 10) / 10}`),
    );
  });
  return () => page.evaluate(() => window.__playerLog ?? []);
}

const playerState = (page: Page) =>
  page.getByTestId("player").evaluate((v: HTMLVideoElement) => ({
    paused: v.paused,
    time: v.currentTime,
    src: v.currentSrc,
  }));

test("Play All runs the shown list across the two videos, loading a stream only when the video changes", async ({
  page,
  devserver,
}) => {
  await seedProject(devserver);
  await openPlayback(page, devserver);
  await expect(page.getByRole("heading", { name: "Clips (6 clips)" })).toBeVisible();
  await expect(page.getByRole("button", { name: "Play All (6)" })).toBeVisible();
  expect(await shownIds(page)).toEqual(["c1", "c2", "c3", "c4", "c5", "d1"]);
  // No video yet: no timeline and no now line.
  await expect(page.getByTestId("clip-timeline")).toHaveCount(0);
  await expect(page.getByTestId("now-line")).toHaveCount(0);
  await expect(card(page, "c1")).toContainText("Attack🎬 Match A0:00.50 → 0:01.30");
  await expect(card(page, "c1")).toContainText("📝 Early press");
  await expect(card(page, "c3").getByText(/📝/)).toHaveCount(0);

  const log = await recordPlayer(page);
  await page.getByRole("button", { name: "Play All (6)" }).click();
  await expect(page.getByTestId("clip-timeline")).toContainText("🎬 Now Playing: Attack");
  // The last clip played to its end: paused there, the label gone, the clip still named.
  await expect(page.getByTestId("now-line")).toHaveText(
    "🎬 Now: Match A / Defence / 0:01.50 - 0:02.20",
    { timeout: 30_000 },
  );
  await expect(page.getByTestId("clip-timeline")).not.toContainText("Now Playing", {
    timeout: 10_000,
  });
  const end = await playerState(page);
  expect(end.paused).toBe(true);
  expect(end.time).toBeGreaterThanOrEqual(2.2);
  expect(end.time).toBeLessThan(2.2 + 0.6);
  expect(await log()).toEqual([
    "load A",
    "seek A 0.5",
    "load B",
    "seek B 1",
    "seek B 2.2",
    "load A",
    "seek A 3",
    "load B",
    "seek B 4",
    "load A",
    "seek A 1.5",
  ]);
  // Lanes only for types with shown clips; bars of both videos on the one axis.
  const timeline = page.getByTestId("clip-timeline");
  await expect(timeline).toContainText("▶ All (6)");
  await expect(timeline.getByText("Attack", { exact: true })).toBeVisible();
  await expect(timeline.getByText("Defence", { exact: true })).toBeVisible();
  await screenshot(page, "playback.png");
  await page.getByRole("button", { name: /^Filter: / }).click();
  await page.getByRole("heading", { name: "Clips (6 clips)" }).evaluate((h) => h.scrollIntoView());
  await page.mouse.wheel(0, -120);
  await screenshot(page, "playback-list.png");
});

test("Go, Play after Go, a timeline click and a lane", async ({ page, devserver }) => {
  await seedProject(devserver);
  await openPlayback(page, devserver);
  const log = await recordPlayer(page);

  await card(page, "c4").getByRole("button", { name: "📍 Go" }).click();
  await expect.poll(log).toEqual(["load A", "seek A 3"]);
  expect((await playerState(page)).paused).toBe(true);
  await expect(page.getByTestId("timeline-time")).toHaveText("0:03.00");
  await expect(page.getByTestId("now-line")).toHaveCount(0);

  // No clip is current after Go, so the same video is loaded again.
  await card(page, "c1").getByRole("button", { name: "▶ Play" }).click();
  await expect(page.getByTestId("now-line")).toHaveText(
    "🎬 Now: Match A / Attack / 0:00.50 - 0:01.30",
  );
  await expect.poll(log).toEqual(["load A", "seek A 3", "load A", "seek A 0.5"]);
  await expect.poll(async () => (await playerState(page)).paused, { timeout: 15_000 }).toBe(true);

  // The Defence lane plays only its clip; the player already holds video A: a seek.
  const lanes = page.getByTestId("clip-timeline");
  await expect(lanes.getByRole("button", { name: "▶", exact: true })).toHaveCount(2);
  await lanes.getByRole("button", { name: "▶", exact: true }).nth(1).click();
  await expect(page.getByTestId("now-line")).toContainText("Defence");
  await expect.poll(log).toContain("seek A 1.5");
  expect((await log()).filter((l) => l.startsWith("load"))).toHaveLength(2);

  // A click on the ruler seeks there and makes no clip current.
  const scroll = page.getByTestId("timeline-scroll");
  const box = await scroll.boundingBox();
  if (!box) throw new Error("no timeline");
  await page.mouse.click(box.x + 140 + 5 * 4 + 2, box.y + 10);
  await expect(page.getByTestId("now-line")).toHaveCount(0);
  await expect.poll(async () => (await playerState(page)).time).toBeGreaterThan(5);
});

test("the edit form checks its fields, stores the clip and keeps the player where it is", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver);
  await openPlayback(page, devserver);
  await card(page, "c2").getByRole("button", { name: "📍 Go" }).click();
  await expect.poll(async () => (await playerState(page)).time).toBe(1);
  const before = await playerState(page);

  await card(page, "c3").getByRole("button", { name: "✏️ Edit" }).click();
  const form = card(page, "c3").getByTestId("edit-form");
  await expect(form.getByPlaceholder("Start (seconds)")).toHaveValue("2.2");
  await expect(form.getByPlaceholder("End (seconds)")).toHaveValue("3");
  await expect(form.getByPlaceholder("Note / Subtitle")).toHaveValue("");
  // Its buttons are the small ones.
  await expect(form.getByRole("button", { name: "Cancel" })).toHaveCSS("padding", "4px 12px");
  await expect(form.getByRole("button", { name: "Cancel" })).toHaveCSS("font-size", "12px");
  const fill = async (start: string, end: string) => {
    await form.getByPlaceholder("Start (seconds)").fill(start);
    await form.getByPlaceholder("End (seconds)").fill(end);
    await form.getByRole("button", { name: "Save" }).click();
  };
  await fill("2.5", "abc");
  await fill("2.5", "2.5");
  await expect
    .poll(() => messages(devserver))
    .toEqual(["START and END must be numbers.", "END must be greater than START."]);

  await form.getByLabel("Clip type").selectOption({ label: "Defence" });
  await form.getByPlaceholder("Note / Subtitle").fill("  Counter  ");
  await fill(" 2.5 ", "3.25");
  await expect(page.getByTestId("edit-form")).toHaveCount(0);
  // Read again in place: the card keeps its place, its bar moves to the Defence lane, and the
  // player keeps its video and time.
  await expect(card(page, "c3")).toContainText("Defence🎬 Match B0:02.50 → 0:03.25");
  expect(await shownIds(page)).toEqual(["c1", "c2", "c3", "c4", "c5", "d1"]);
  await expect(page.getByTestId("clip-timeline")).toContainText("▶Attack4▶Defence2");
  await expect(card(page, "c3")).toContainText("📝 Counter");
  expect(await playerState(page)).toEqual(before);
  expect(
    await db.select("SELECT clip_type_id, start, end, note FROM clips WHERE id = 'c3'"),
  ).toEqual([{ clip_type_id: 2, start: 2.5, end: 3.25, note: "Counter" }]);
  expect(await messages(devserver)).toHaveLength(2);
});

test("the filter narrows cards, counts and lanes, and its label follows", async ({
  page,
  devserver,
}) => {
  await seedProject(devserver);
  await openPlayback(page, devserver);
  const filter = page.getByRole("button", { name: /^Filter: / });
  await expect(filter).toHaveText("Filter: All Clip Types ▾");
  await filter.click();
  const panel = page.getByTestId("filter-panel");
  await panel.getByLabel("Attack").uncheck();
  await expect(filter).toHaveText("Filter: 1 selected ▾");
  await expect(page.getByRole("heading", { name: "Clips (1 clip)" })).toBeVisible();
  await expect(page.getByRole("button", { name: "Play All (1)" })).toBeVisible();
  await panel.getByRole("button", { name: "Clear" }).click();
  await expect(filter).toHaveText("Filter: None selected ▾");
  await expect(page.getByRole("heading", { name: "No clips found" })).toBeVisible();
  await expect(
    page.getByText("Try changing your filter or add clips from video analysis"),
  ).toBeVisible();
  // Nothing to play: the button cannot be pressed.
  await expect(page.getByRole("button", { name: "Play All (0)" })).toBeDisabled();
  await panel.getByLabel("Attack").check();
  await panel.getByLabel("Defence").check();
  // The types came back in the order they were ticked: the clips too.
  expect(await shownIds(page)).toEqual(["c1", "c2", "c3", "c4", "c5", "d1"]);
  await panel.getByRole("button", { name: "Clear" }).click();
  await panel.getByLabel("Defence").check();
  await panel.getByLabel("Attack").check();
  expect(await shownIds(page)).toEqual(["d1", "c1", "c2", "c3", "c4", "c5"]);
  await filter.click();
  await expect(panel).toHaveCount(0);
});

test("a project without clips shows its empty state", async ({ page, devserver }) => {
  await addProject(await createTables(devserver), { id: PROJECT, name: "Empty" });
  await page.goto(`${devserver.url}projects/${PROJECT}/playback`);
  await expect(page.getByRole("heading", { name: "Clips (0 clips)" })).toBeVisible();
  await expect(page.getByRole("heading", { name: "No clips found" })).toBeVisible();
  await expect(page.getByRole("button", { name: "Play All (0)" })).toBeDisabled();
  await expect(
    page.getByRole("button", { name: "Filter: All Clip Types", exact: true }),
  ).toBeVisible();
  await page.getByRole("button", { name: "Back to Competition" }).click();
  await expect(page).toHaveURL(`${devserver.url}projects/${PROJECT}`);
  expect(await messages(devserver)).toEqual([]);
});

test("the first screen shows the clips and the playlist controls beside the player; what cannot act is off", async ({
  page,
  devserver,
}) => {
  await seedProject(devserver);
  for (const size of [
    { width: 1280, height: 800 },
    { width: 1024, height: 768 },
  ]) {
    await page.setViewportSize(size);
    await openPlayback(page, devserver);
    await expect(page.getByLabel("Playlist:")).toBeInViewport();
    await expect(page.getByRole("button", { name: "+ New" })).toBeInViewport();
    await expect(page.getByRole("heading", { name: "Clips (6 clips)" })).toBeInViewport();
    await expect(card(page, "c1")).toBeInViewport();
    // Nothing in the player yet: its transport is off; Play All can act.
    await expect(page.getByTestId("transport-toggle-play")).toBeDisabled();
    await expect(page.getByTestId("transport-frame-forward")).toBeDisabled();
    await expect(page.getByRole("button", { name: "Play All (6)" })).toBeEnabled();
    await screenshot(page, `playback-first-screen-${size.width}x${size.height}.png`);
  }
  // A clip's video in the player: the transport acts.
  await card(page, "c1").getByRole("button", { name: "📍 Go" }).click();
  await expect(page.getByTestId("transport-toggle-play")).toBeEnabled({ timeout: 20_000 });
  await expect(page.getByTestId("now-line")).toHaveCount(0);
  await screenshot(page, "playback-first-screen-go.png");
});
