// The add-video page in Chromium against the real core: linked videos marked, linking once
// and returning to the project, and play, rename and delete with this page's own texts.
import type { Locator, Page } from "@playwright/test";
import { LINK_VIDEO } from "../../ui/data/links";
import { failCalls, messages, recordCalls, screenshot, shownDialogs } from "./calls";
import { expect, test } from "./fixtures";
import { addClip, addProject, addVideos, createTables, link, makeVideo, sql } from "./seed";

const card = (page: Page, name: string): Locator =>
  page.getByTestId("video-card").filter({ has: page.getByRole("heading", { name, exact: true }) });
const linksOf = async (devserver: Parameters<typeof sql>[0], projectId: string) =>
  (
    await (
      await sql(devserver)
    ).select<{ video_id: string }>(
      "SELECT video_id FROM project_videos WHERE project_id = $1 ORDER BY video_id",
      [projectId],
    )
  ).map((row) => row.video_id);

test("linked videos are marked; a double click links once and opens the project once", async ({
  page,
  devserver,
}) => {
  const db = await createTables(devserver);
  await addProject(db, { id: "p1", name: "League" });
  await addVideos(db, [
    { id: "a", name: "Derby", path: "/m/derby.mp4" },
    { id: "b", name: "Cup", path: "D:\\Matches\\cup.mov" },
    { id: "c", name: "Friendly", path: "/m/friendly.mkv" },
  ]);
  await link(db, "p1", "a");
  await page.goto(`${devserver.url}projects/p1/add-video`);
  await expect(page.getByRole("heading", { name: "Link Video to Project" })).toBeVisible();
  await expect(
    page.getByText("Select a video from your library to link to this competition"),
  ).toBeVisible();
  await expect(page.getByTestId("video-card").getByRole("heading")).toHaveText([
    "Friendly",
    "Cup",
    "Derby",
  ]);
  await expect(card(page, "Cup")).toContainText("📁 cup.mov");

  const linked = card(page, "Derby").getByRole("button", { name: "Already Linked" });
  await expect(linked).toBeDisabled();
  const look = (name: string) =>
    card(page, name)
      .getByRole("heading")
      .evaluate((e) => getComputedStyle(e).opacity);
  expect(await look("Derby")).toBe("0.5");
  expect(await look("Cup")).toBe("1");
  expect(await linked.evaluate((e) => getComputedStyle(e).color)).toBe("rgb(16, 185, 129)");
  await expect(card(page, "Cup").getByRole("button", { name: "Link to Project" })).toBeEnabled();
  await screenshot(page, "add-video.png");

  const history = () => page.evaluate(() => window.history.length);
  const before = await history();
  const calls = recordCalls(page);
  await card(page, "Cup").getByRole("button", { name: "Link to Project" }).dblclick();
  await expect(page).toHaveURL(`${devserver.url}projects/p1`);
  // The project page has loaded its videos: a second link would have been sent before.
  await expect(page.locator(".pd-heading")).toHaveText("Linked Videos (2 videos)");
  expect(calls.filter((call) => call.query === LINK_VIDEO)).toHaveLength(1);
  expect(await history()).toBe(before + 1);
  expect(await linksOf(devserver, "p1")).toEqual(["a", "b"]);

  // Back on the page, the new link shows; a link stored behind the page's back is not
  // stored twice when the page links the same video.
  await page.goBack();
  await expect(card(page, "Cup").getByRole("button", { name: "Already Linked" })).toBeVisible();
  await link(db, "p1", "c");
  await card(page, "Friendly").getByRole("button", { name: "Link to Project" }).click();
  await expect(page).toHaveURL(`${devserver.url}projects/p1`);
  expect(await linksOf(devserver, "p1")).toEqual(["a", "b", "c"]);
  expect(await messages(devserver)).toEqual([]);
});

test("an empty library leads to the video library; the back button to the project", async ({
  page,
  devserver,
}) => {
  await createTables(devserver);
  await page.goto(`${devserver.url}projects/p1/add-video`);
  await expect(page.getByRole("heading", { name: "No videos in library" })).toBeVisible();
  await expect(page.getByText("Add videos to your library first")).toBeVisible();
  await page.getByRole("button", { name: "Go to Video Library" }).click();
  await expect(page).toHaveURL(`${devserver.url}videos`);
  await page.goBack();
  await page.getByRole("button", { name: "Back to Project" }).click();
  await expect(page).toHaveURL(`${devserver.url}projects/p1`);
});

test("play, rename and delete act on the library with this page's texts; a failed link stays", async ({
  page,
  devserver,
  consoleLines,
}) => {
  const db = await createTables(devserver);
  const file = makeVideo(devserver.tmpDir, "derby.mp4", { seconds: 4 });
  await addProject(db, { id: "p1", name: "League" });
  await addProject(db, { id: "p2", name: "Season" });
  await addVideos(db, [
    { id: "a", name: "Derby", path: file, bookmark: file },
    { id: "b", name: "Cup", path: "/m/cup.mp4" },
  ]);
  await link(db, "p2", "a");
  await link(db, "p2", "b");
  await addClip(db, { id: "c1", video_id: "a" });
  await addClip(db, { id: "c2", video_id: "b" });
  await page.goto(`${devserver.url}projects/p1/add-video`);
  const panel = page.getByTestId("player-panel");
  const player = panel.locator("video");

  // A bookmark that cannot be resolved: two messages, and nothing plays. The page shows them
  // one after the other without waiting, so they may reach the devserver in either order.
  await failCalls(page, "resolve_security_bookmark", "stale bookmark", { times: 1 });
  await card(page, "Derby").getByRole("button", { name: "Play" }).click();
  await expect
    .poll(async () => (await messages(devserver)).sort())
    .toEqual([
      "Failed to play video.",
      "This video permission could not be restored. Please delete and add the video again from Video Library.",
    ]);
  await expect
    .poll(() => consoleLines)
    .toEqual(
      expect.arrayContaining([
        "Bookmark çözülemedi: stale bookmark",
        "Video oynatma hatası: stale bookmark",
      ]),
    );
  await expect(panel).toBeHidden();

  await card(page, "Derby").getByRole("button", { name: "Play" }).click();
  await expect(panel.getByRole("heading")).toHaveText("Now Playing: Derby");
  await expect
    .poll(() => player.evaluate((v: HTMLVideoElement) => v.readyState))
    .toBeGreaterThan(0);
  expect(await player.evaluate((v: HTMLVideoElement) => v.duration)).toBeCloseTo(4, 0);
  await expect
    .poll(() => player.evaluate((v: HTMLVideoElement) => v.currentTime))
    .toBeGreaterThan(0.3);
  expect(await player.evaluate((v) => getComputedStyle(v).maxHeight)).toBe("400px");
  await screenshot(page, "add-video-playing.png");

  // The editor replaces the whole card, link button included; its Save is green.
  await card(page, "Derby").getByRole("button", { name: "Edit" }).click();
  const edited = page.getByTestId("video-card").filter({ has: page.getByRole("textbox") });
  await expect(edited.getByRole("button")).toHaveText(["Save", "Cancel"]);
  expect(
    await edited
      .getByRole("button", { name: "Save" })
      .evaluate((e) => getComputedStyle(e).backgroundColor),
  ).toBe("rgb(16, 185, 129)");
  await page.getByRole("textbox", { name: "Video name" }).fill(" Derby, home ");
  await page.getByRole("button", { name: "Save" }).click();
  await expect(panel.getByRole("heading")).toHaveText("Now Playing: Derby, home");
  expect(await db.select("SELECT name FROM videos WHERE id = 'a'")).toEqual([
    { name: "Derby, home" },
  ]);

  // A link that fails keeps the page; the next try links.
  await failCalls(page, "plugin:sql|execute", "database is locked", {
    query: LINK_VIDEO,
    times: 1,
  });
  await card(page, "Cup").getByRole("button", { name: "Link to Project" }).click();
  await expect.poll(async () => (await messages(devserver)).at(-1)).toBe("Failed to link video.");
  await expect.poll(() => consoleLines).toContain("Error linking video: database is locked");
  await expect(page).toHaveURL(`${devserver.url}projects/p1/add-video`);

  // Deleting removes the video from the library and from every project, with its clips.
  await devserver.queueDialogAnswers("Yes");
  await card(page, "Derby, home").getByRole("button", { name: "Delete" }).click();
  await expect(panel).toBeHidden();
  await expect(page.getByTestId("video-card").getByRole("heading")).toHaveText(["Cup"]);
  expect((await shownDialogs(devserver)).at(-1)).toEqual({
    kind: "message",
    title: "Delete Video",
    message:
      'Are you sure you want to delete "Derby, home"?\nThis will also remove all clips and project connections.',
    messageKind: "warning",
    buttons: "YesNo",
  });
  expect(await db.select("SELECT id FROM videos")).toEqual([{ id: "b" }]);
  expect(await db.select("SELECT video_id FROM clips")).toEqual([{ video_id: "b" }]);
  expect(await linksOf(devserver, "p2")).toEqual(["b"]);

  await card(page, "Cup").getByRole("button", { name: "Link to Project" }).click();
  await expect(page).toHaveURL(`${devserver.url}projects/p1`);
  expect(await linksOf(devserver, "p1")).toEqual(["b"]);
});
