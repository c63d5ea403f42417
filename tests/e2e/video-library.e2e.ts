// The video library in Chromium against the real core: adding through the scripted file
// dialog, playing from the stream server, renaming and deleting.
import type { Locator, Page } from "@playwright/test";
import { INSERT_VIDEO } from "../../ui/data/videos";
import { failCalls, messages, screenshot, shownDialogs } from "./calls";
import { expect, test } from "./fixtures";
import { addClip, addProject, addVideos, createTables, link, makeVideo, sql } from "./seed";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const SQLITE_STAMP = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/;
// HTMLMediaElement.NETWORK_EMPTY: no source, nothing being fetched.
const HTMLMediaElementNetworkEmpty = 0;
const VIDEO_FILTER = { name: "Video", extensions: ["mp4", "mov", "mkv", "avi", "m4v"] };

const card = (page: Page, name: string): Locator =>
  page.getByTestId("video-card").filter({ has: page.getByRole("heading", { name, exact: true }) });
const cardNames = (page: Page) => page.getByTestId("video-card").getByRole("heading");
const addDialog = (page: Page) => page.getByRole("dialog");
const nameField = (page: Page) => addDialog(page).getByPlaceholder("e.g., Final Match Highlights");

// The player's state as the page sees it.
const playerState = (player: Locator) =>
  player.evaluate((v: HTMLVideoElement) => ({
    src: v.getAttribute("src"),
    readyState: v.readyState,
    duration: v.duration,
    time: v.currentTime,
    paused: v.paused,
    error: v.error?.code ?? null,
  }));

test("adding: a blank name opens no file dialog, a cancelled one stores nothing, a file twice is two entries", async ({
  page,
  devserver,
}) => {
  const file = makeVideo(devserver.tmpDir, "final.mp4");
  await page.goto(`${devserver.url}videos`);
  await expect(page.getByRole("heading", { name: "No videos yet" })).toBeVisible();
  await expect(page.getByText("Add your first video to get started")).toBeVisible();
  await screenshot(page, "video-library-empty.png");

  // The empty view's button opens the same dialog as the header's.
  await page.locator(".tv-empty").getByRole("button", { name: "Add Video" }).click();
  await expect(addDialog(page)).toContainText("Add New Video");
  await expect(addDialog(page)).toContainText("Video Name");
  await expect(nameField(page)).toBeFocused();
  await nameField(page).fill("   ");
  await addDialog(page).getByRole("button", { name: "Add", exact: true }).click();
  await expect.poll(() => messages(devserver)).toEqual(["Video name is required."]);
  await expect(addDialog(page)).toBeVisible();

  await nameField(page).fill("Final");
  await devserver.queueDialogAnswers(null);
  await addDialog(page).getByRole("button", { name: "Add", exact: true }).click();
  await expect.poll(async () => (await devserver.shownDialogs()).length).toBe(2);
  const [, open] = await devserver.shownDialogs();
  expect(open).toMatchObject({
    kind: "open",
    options: { multiple: false, directory: false, filters: [VIDEO_FILTER] },
  });
  await expect(addDialog(page)).toBeVisible();
  await expect(nameField(page)).toHaveValue("Final");
  const db = await sql(devserver);
  expect(await db.select("SELECT id FROM videos")).toEqual([]);

  // Enter does what "Add" does.
  await devserver.queueDialogAnswers(file);
  await nameField(page).press("Enter");
  await expect(addDialog(page)).toBeHidden();
  await expect(cardNames(page)).toHaveText(["Final"]);
  await expect(card(page, "Final")).toContainText("📁 final.mp4");

  // Stamps are whole seconds; the second entry must come a second later to sort first.
  await page.waitForTimeout(1100);
  await page.getByRole("button", { name: "Add Video" }).click();
  await expect(nameField(page)).toHaveValue("");
  await nameField(page).fill("  Final again  ");
  // A double click chooses and stores once: the second answer is never asked for.
  await devserver.queueDialogAnswers(file, file);
  await addDialog(page).getByRole("button", { name: "Add", exact: true }).dblclick();
  await expect(cardNames(page)).toHaveText(["Final again", "Final"]);

  const rows = await db.select<Record<string, unknown>>(
    "SELECT * FROM videos ORDER BY created_at DESC",
  );
  expect(rows.map(({ id, created_at, ...rest }) => rest)).toEqual([
    { name: "Final again", path: file, bookmark: file, file_hash: null, duration: null },
    { name: "Final", path: file, bookmark: file, file_hash: null, duration: null },
  ]);
  for (const row of rows) {
    expect(row.id).toMatch(UUID);
    expect(row.created_at).toMatch(SQLITE_STAMP);
  }
  expect(rows[0].id).not.toBe(rows[1].id);
  expect((await devserver.shownDialogs()).map((d) => d.kind)).toEqual([
    "message",
    "open",
    "open",
    "open",
  ]);

  // Closing the dialog empties it.
  await page.getByRole("button", { name: "Add Video" }).click();
  await nameField(page).fill("Forgotten");
  await page.keyboard.press("Escape");
  await expect(addDialog(page)).toBeHidden();
  await page.getByRole("button", { name: "Add Video" }).click();
  await expect(nameField(page)).toHaveValue("");
  expect(await messages(devserver)).toEqual(["Video name is required."]);
});

test("the file strip shows the last path segment on one line", async ({ page, devserver }) => {
  await page.goto(`${devserver.url}videos`);
  const long = `/m/${"Very long recording name ".repeat(6)}.mp4`;
  for (const [name, path] of [
    ["Windows", "C:\\Matches\\final.mp4"],
    ["Long", long],
  ]) {
    await page.getByRole("button", { name: "Add Video" }).first().click();
    await nameField(page).fill(name);
    await devserver.queueDialogAnswers(path);
    await addDialog(page).getByRole("button", { name: "Add", exact: true }).click();
    await expect(addDialog(page)).toBeHidden();
  }
  await expect(card(page, "Windows").locator(".tv-file-strip")).toHaveText("📁 final.mp4");
  const strip = card(page, "Long").locator(".tv-file-strip");
  await expect(strip).toHaveText(`📁 ${long.slice(3)}`);
  expect(
    await strip.evaluate((e) => ({
      cut: e.scrollWidth > e.clientWidth,
      overflow: getComputedStyle(e).textOverflow,
    })),
  ).toEqual({ cut: true, overflow: "ellipsis" });
  // One line: as tall as the short name's strip.
  const height = async (l: Locator) => (await l.boundingBox())?.height;
  expect(await height(strip)).toBe(await height(card(page, "Windows").locator(".tv-file-strip")));
});

test("playing: from the stream, through a failed bookmark too; rename, switch, Close and delete", async ({
  page,
  devserver,
  consoleLines,
}) => {
  const first = makeVideo(devserver.tmpDir, "first half.mp4", { seconds: 3 });
  const second = makeVideo(devserver.tmpDir, "second half.mp4", { seconds: 5 });
  await createTables(devserver);
  await page.goto(`${devserver.url}videos`);

  // When the core cannot make a bookmark, the entry is stored without one.
  await failCalls(page, "create_security_bookmark", "no bookmark today", { times: 1 });
  for (const [name, path] of [
    ["First Half", first],
    ["Second Half", second],
  ]) {
    await page.getByRole("button", { name: "Add Video" }).first().click();
    await nameField(page).fill(name);
    await devserver.queueDialogAnswers(path);
    await addDialog(page).getByRole("button", { name: "Add", exact: true }).click();
    await expect(addDialog(page)).toBeHidden();
  }
  const db = await sql(devserver);
  expect(await db.select("SELECT name, bookmark FROM videos ORDER BY name")).toEqual([
    { name: "First Half", bookmark: null },
    { name: "Second Half", bookmark: second },
  ]);
  await expect.poll(() => consoleLines).toContain("Bookmark oluşturulamadı: no bookmark today");
  const urlOf = (path: string) => devserver.invoke<string>("get_video_stream_url", { path });

  const panel = page.getByTestId("player-panel");
  const player = panel.locator("video");
  await expect(panel).toBeHidden();
  await card(page, "First Half").getByRole("button", { name: "Play" }).click();
  await expect(panel.getByRole("heading")).toHaveText("Now Playing: First Half");
  await expect.poll(async () => (await playerState(player)).readyState).toBeGreaterThan(0);
  expect(await playerState(player)).toMatchObject({ src: await urlOf(first), error: null });
  expect((await playerState(player)).duration).toBeCloseTo(3, 0);
  await expect.poll(async () => (await playerState(player)).time).toBeGreaterThan(0.3);
  expect(await player.evaluate((v) => getComputedStyle(v).maxHeight)).toBe("500px");
  await screenshot(page, "video-library-playing.png");

  // Renaming the playing entry changes the heading, not the player.
  await player.evaluate((v) => {
    (v as HTMLVideoElement & { marker?: string }).marker = "kept";
  });
  const before = (await playerState(player)).time;
  await card(page, "First Half").getByRole("button", { name: "Edit" }).click();
  await page.getByRole("textbox", { name: "Video name" }).fill("First Half (HD)");
  await page.getByRole("button", { name: "Save" }).click();
  await expect(panel.getByRole("heading")).toHaveText("Now Playing: First Half (HD)");
  await expect(card(page, "First Half (HD)")).toBeVisible();
  expect(await player.evaluate((v) => (v as HTMLVideoElement & { marker?: string }).marker)).toBe(
    "kept",
  );
  expect((await playerState(player)).time).toBeGreaterThanOrEqual(before);

  // Another entry's Play switches the panel to it.
  await card(page, "Second Half").getByRole("button", { name: "Play" }).click();
  await expect(panel.getByRole("heading")).toHaveText("Now Playing: Second Half");
  await expect.poll(async () => (await playerState(player)).src).toBe(await urlOf(second));
  await expect.poll(async () => (await playerState(player)).duration).toBeCloseTo(5, 0);

  // Close hides the panel and stops the player reading the stream.
  const element = await player.elementHandle();
  await panel.getByRole("button", { name: "Close" }).click();
  await expect(panel).toBeHidden();
  expect(
    await element?.evaluate((v: HTMLVideoElement) => ({
      src: v.getAttribute("src"),
      paused: v.paused,
      networkState: v.networkState,
    })),
  ).toEqual({ src: null, paused: true, networkState: HTMLMediaElementNetworkEmpty });

  // Deleting the playing entry hides the panel.
  await card(page, "First Half (HD)").getByRole("button", { name: "Play" }).click();
  await expect(panel).toBeVisible();
  await devserver.queueDialogAnswers("Yes");
  await card(page, "First Half (HD)").getByRole("button", { name: "Delete" }).click();
  await expect(cardNames(page)).toHaveText(["Second Half"]);
  expect(await messages(devserver)).toEqual([
    'Are you sure you want to delete "First Half (HD)"?\nThis will also remove all clips and project connections.',
  ]);
  await expect(panel).toBeHidden();
});

test("renaming: one editor at a time, blank names refused, Cancel keeps, Save trims", async ({
  page,
  devserver,
}) => {
  const db = await createTables(devserver);
  await addVideos(db, [
    { id: "a", name: "Semi Final", path: "/m/semi.mp4" },
    { id: "b", name: "Final", path: "/m/final.mp4" },
  ]);
  await page.goto(`${devserver.url}videos`);
  await expect(cardNames(page)).toHaveText(["Final", "Semi Final"]);
  const editor = page.getByRole("textbox", { name: "Video name" });

  await card(page, "Final").getByRole("button", { name: "Edit" }).click();
  await expect(editor).toBeFocused();
  await expect(editor).toHaveValue("Final");
  // The edited card shows only the editor.
  const edited = page.getByTestId("video-card").first();
  await expect(edited.getByRole("button")).toHaveText(["Save", "Cancel"]);
  await expect(edited.locator(".tv-file-strip")).toHaveCount(0);
  await screenshot(page, "video-library-editing.png");

  await card(page, "Semi Final").getByRole("button", { name: "Edit" }).click();
  await expect(editor).toHaveCount(1);
  await expect(editor).toHaveValue("Semi Final");
  await expect(cardNames(page)).toHaveText(["Final"]);

  await editor.fill("   ");
  await page.getByRole("button", { name: "Save" }).click();
  await expect.poll(() => messages(devserver)).toEqual(["Video name cannot be empty."]);
  await expect(editor).toBeVisible();

  await editor.fill("Thrown away");
  await page.getByRole("button", { name: "Cancel" }).click();
  await expect(editor).toHaveCount(0);
  await expect(cardNames(page)).toHaveText(["Final", "Semi Final"]);

  await card(page, "Semi Final").getByRole("button", { name: "Edit" }).click();
  await expect(editor).toHaveValue("Semi Final");
  await editor.fill("  Semi Final, second leg  ");
  await page.getByRole("button", { name: "Save" }).click();
  await expect(cardNames(page)).toHaveText(["Final", "Semi Final, second leg"]);
  expect(await db.select("SELECT id, name FROM videos ORDER BY id")).toEqual([
    { id: "a", name: "Semi Final, second leg" },
    { id: "b", name: "Final" },
  ]);
});

test("deleting asks first and removes the entry with its clips and links only", async ({
  page,
  devserver,
}) => {
  const db = await createTables(devserver);
  await addVideos(db, [
    { id: "a", name: "Derby", path: "/m/derby.mp4" },
    { id: "b", name: "Cup", path: "/m/cup.mp4" },
  ]);
  await addProject(db, { id: "p1", name: "League" });
  await addProject(db, { id: "p2", name: "Season" });
  for (const [p, v] of [
    ["p1", "a"],
    ["p2", "a"],
    ["p1", "b"],
  ]) {
    await link(db, p, v);
  }
  for (const [id, v] of [
    ["c1", "a"],
    ["c2", "a"],
    ["c3", "b"],
  ]) {
    await addClip(db, { id, video_id: v });
  }
  await db.execute(
    "INSERT INTO project_playlist_items (id, playlist_id, clip_id, sort_order) VALUES ('i1', 'l1', 'c1', 0)",
  );
  const state = async () => ({
    videos: await db.select("SELECT id FROM videos ORDER BY id"),
    links: await db.select("SELECT project_id, video_id FROM project_videos ORDER BY id"),
    clips: await db.select("SELECT id FROM clips ORDER BY id"),
    items: await db.select("SELECT clip_id FROM project_playlist_items"),
  });
  const untouched = await state();
  await page.goto(`${devserver.url}videos`);

  const question = {
    kind: "message",
    title: "Delete Video",
    message:
      'Are you sure you want to delete "Derby"?\nThis will also remove all clips and project connections.',
    messageKind: "warning",
    buttons: "YesNo",
  };
  await devserver.queueDialogAnswers("No");
  await card(page, "Derby").getByRole("button", { name: "Delete" }).click();
  await expect.poll(() => shownDialogs(devserver)).toEqual([question]);
  await expect(cardNames(page)).toHaveText(["Cup", "Derby"]);
  expect(await state()).toEqual(untouched);

  await devserver.queueDialogAnswers("Yes");
  await card(page, "Derby").getByRole("button", { name: "Delete" }).click();
  await expect(cardNames(page)).toHaveText(["Cup"]);
  expect(await shownDialogs(devserver)).toEqual([question, question]);
  expect(await state()).toEqual({
    videos: [{ id: "b" }],
    links: [{ project_id: "p1", video_id: "b" }],
    clips: [{ id: "c3" }],
    // Playlist items naming the deleted clips stay behind.
    items: [{ clip_id: "c1" }],
  });
});

test("a failed insert keeps the dialog open with its name", async ({
  page,
  devserver,
  consoleLines,
}) => {
  await page.goto(`${devserver.url}videos`);
  await expect(page.getByRole("heading", { name: "No videos yet" })).toBeVisible();
  await failCalls(page, "plugin:sql|execute", "database is locked", {
    query: INSERT_VIDEO,
  });
  await page.getByRole("button", { name: "Add Video" }).first().click();
  await nameField(page).fill("Final");
  await devserver.queueDialogAnswers("/m/final.mp4");
  await addDialog(page).getByRole("button", { name: "Add", exact: true }).click();
  await expect.poll(() => messages(devserver)).toEqual(["Failed to add video."]);
  await expect(nameField(page)).toHaveValue("Final");
  await expect.poll(() => consoleLines).toContain("Error adding video: database is locked");
});

test("a long library draws its cards as they come into sight, in order, and they work", async ({
  page,
  devserver,
}) => {
  const db = await createTables(devserver);
  const count = 150;
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
     INSERT INTO videos (id, name, path, bookmark, created_at)
     SELECT 'v' || i, 'Match ' || i, '/m/match' || i || '.mp4', NULL,
            datetime('2024-06-01 12:00:00', '-' || i || ' minutes') FROM n`,
    [count],
  );
  await page.goto(`${devserver.url}videos`);
  await expect(cardNames(page).first()).toHaveText("Match 1");
  expect(await page.getByTestId("video-card").count()).toBeLessThan(count);
  await expect(card(page, `Match ${count}`)).toHaveCount(0);

  await page.mouse.move(640, 500);
  await expect(async () => {
    await page.mouse.wheel(0, 4000);
    await expect(card(page, `Match ${count}`)).toBeInViewport({ timeout: 500 });
  }).toPass();
  const names = await cardNames(page).allTextContents();
  const numbers = names.map((name) => Number(name.replace("Match ", "")));
  expect(numbers).toEqual([...numbers].sort((a, b) => a - b));
  await expect(card(page, `Match ${count}`).locator(".tv-file-strip")).toHaveText(
    `📁 match${count}.mp4`,
  );

  await card(page, `Match ${count}`).getByRole("button", { name: "Edit" }).click();
  const editor = page.getByRole("textbox", { name: "Video name" });
  await expect(editor).toBeFocused();
  await editor.fill("Season opener");
  await page.getByRole("button", { name: "Save" }).click();
  await expect
    .poll(() => db.select("SELECT name FROM videos WHERE id = $1", [`v${count}`]))
    .toEqual([{ name: "Season opener" }]);
});
