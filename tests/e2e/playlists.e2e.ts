// Playlists on the playback page in Chromium against the real core: hiding, dragging cards by
// their handle, storing, choosing and deleting playlists.
import type { Page } from "@playwright/test";
import { INSERT_PLAYLIST_ITEM } from "../../ui/data/playlists";
import { messages } from "./calls";
import { expect, test } from "./fixtures";
import {
  answerPrompt,
  card,
  dragHandle,
  hide,
  openPlayback,
  seedProject,
  shownIds,
  storedItems,
} from "./playbackProject";
import { addClip, addProject, link } from "./seed";

const playlistList = (page: Page) => page.getByLabel("Playlist:");
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });

async function newPlaylist(page: Page, name: string): Promise<string> {
  const asked = answerPrompt(page, name);
  await button(page, "+ New").click();
  return asked;
}

test("hide, drag, save; a clip tagged later comes at the end; Show Hidden stores every flag 0", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver);
  await openPlayback(page, devserver);
  expect(await newPlaylist(page, "  Coach  ")).toBe("prompt Playlist name [Coach Playlist]");
  await expect
    .poll(() => messages(devserver))
    .toEqual(["Playlist created. You can now reorder clips and click Save Playlist."]);
  await expect(playlistList(page).locator("option:checked")).toHaveText("Coach");
  expect(await storedItems(db, "Coach")).toEqual([]);

  // Hidden in this order: c4, then c2.
  await hide(page, "c4", "c2");
  await expect(button(page, "Show Hidden (2)")).toBeVisible();
  await expect(page.getByRole("heading", { name: "Clips (4 clips)" })).toBeVisible();
  expect(await shownIds(page)).toEqual(["c1", "c3", "c5", "d1"]);
  // The third-last card to the top, by its handle, with real pointer moves.
  await dragHandle(page, "c3", { onto: "c1" });
  await expect.poll(() => shownIds(page)).toEqual(["c3", "c1", "c5", "d1"]);
  // The filter hides Defence: d1 is stored after the hidden clips, not hidden itself.
  await page.getByRole("button", { name: /^Filter: / }).click();
  await page.getByTestId("filter-panel").getByLabel("Defence").uncheck();
  await button(page, "Save Playlist").click();
  await expect.poll(() => messages(devserver)).toContain("Playlist saved.");
  expect(await storedItems(db, "Coach")).toEqual([
    "0:c3",
    "1:c1",
    "2:c5",
    "3:c4!",
    "4:c2!",
    "5:d1",
  ]);

  // Tagged after the save, then the page opened again: it reopens on the playlist.
  await addClip(db, { id: "c6", video_id: "B", start: 5, end: 5.5, note: null });
  await page.reload();
  await expect(playlistList(page).locator("option:checked")).toHaveText("Coach");
  await expect.poll(() => shownIds(page)).toEqual(["c3", "c1", "c5", "d1", "c6"]);
  await expect(button(page, "Show Hidden (2)")).toBeVisible();

  // Show Hidden: the two come back at the end in loaded order; the save clears every flag.
  await button(page, "Show Hidden (2)").click();
  await expect.poll(() => shownIds(page)).toEqual(["c3", "c1", "c5", "d1", "c6", "c2", "c4"]);
  await expect(button(page, "Show Hidden (2)")).toHaveCount(0);
  await button(page, "Save Playlist").click();
  await expect
    .poll(async () => (await messages(devserver)).filter((m) => m === "Playlist saved."))
    .toHaveLength(2);
  expect(await storedItems(db, "Coach")).toEqual([
    "0:c3",
    "1:c1",
    "2:c5",
    "3:d1",
    "4:c6",
    "5:c2",
    "6:c4",
  ]);
});

test("a press that moves less than 6 px, Escape during a drag, a drop on its own place and keys reorder nothing", async ({
  page,
  devserver,
}) => {
  await seedProject(devserver);
  await openPlayback(page, devserver);
  const loaded = ["c1", "c2", "c3", "c4", "c5", "d1"];
  const handle = card(page, "c4").getByTestId("drag-handle");
  await handle.scrollIntoViewIfNeeded();
  const box = await handle.boundingBox();
  if (!box) throw new Error("no handle");
  const x = box.x + 20;
  const y = box.y + box.height / 2;
  const opacity = () => card(page, "c4").evaluate((el) => getComputedStyle(el).opacity);
  // 5 pixels while pressed: no drag.
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 3, y - 4, { steps: 5 });
  // Time for a drag, had one started, to show.
  await page.waitForTimeout(250);
  expect(await opacity()).toBe("1");
  await page.mouse.up();
  expect(await shownIds(page)).toEqual(loaded);
  // 7 pixels start a drag: the card follows at 0.6 opacity; Escape puts it back.
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x, y - 7, { steps: 3 });
  await expect(card(page, "c4")).toHaveCSS("opacity", "0.6");
  await page.mouse.move(x, y - 150, { steps: 10 });
  await page.keyboard.press("Escape");
  await page.mouse.up();
  await expect(card(page, "c4")).toHaveCSS("opacity", "1");
  expect(await shownIds(page)).toEqual(loaded);
  // A drag released nearest to its own place.
  await dragHandle(page, "c4", { dx: 30, dy: 12 });
  expect(await shownIds(page)).toEqual(loaded);
  // The rest of the card is no handle.
  const rest = await card(page, "c4").locator(".pb-clip-info").boundingBox();
  if (!rest) throw new Error("no card");
  await page.mouse.move(rest.x + 5, rest.y + 5);
  await page.mouse.down();
  await page.mouse.move(rest.x + 5, rest.y - 200, { steps: 10 });
  await page.mouse.up();
  expect(await shownIds(page)).toEqual(loaded);
  // Keys on a focused handle move nothing.
  await handle.focus();
  await page.keyboard.press("Space");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("Space");
  expect(await shownIds(page)).toEqual(loaded);
});

test("the playlist list: newest first, Original, delete with its question, and Original Order cannot be saved", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver);
  await openPlayback(page, devserver);
  // "Save Playlist" on Original Order asks to create a new one; Cancel does nothing.
  await devserver.queueDialogAnswers("Cancel");
  await button(page, "Save Playlist").click();
  await expect
    .poll(() => messages(devserver))
    .toEqual(["Original Order cannot be overwritten. Create a new playlist from this order?"]);
  await expect(button(page, "Delete")).toHaveCount(0);
  await expect(button(page, "Original")).toHaveCount(0);

  // OK asks for a name and stores the arrangement on screen at once, hidden clips included.
  await hide(page, "c1");
  await dragHandle(page, "d1", { onto: "c2" });
  await devserver.queueDialogAnswers("Ok");
  const asked = answerPrompt(page, "Coach");
  await button(page, "Save Playlist").click();
  expect(await asked).toBe("prompt Playlist name [Coach Playlist]");
  await expect(playlistList(page).locator("option:checked")).toHaveText("Coach");
  await expect.poll(() => messages(devserver)).toContain("Playlist saved.");
  expect(await messages(devserver)).toEqual([
    "Original Order cannot be overwritten. Create a new playlist from this order?",
    "Original Order cannot be overwritten. Create a new playlist from this order?",
    "Playlist saved.",
  ]);
  expect(await shownIds(page)).toEqual(["d1", "c2", "c3", "c4", "c5"]);
  await expect(button(page, "Show Hidden (1)")).toBeVisible();
  expect(await storedItems(db, "Coach")).toEqual(["0:d1", "1:c2", "2:c3", "3:c4", "4:c5", "5:c1!"]);
  // Chosen again later, it shows that arrangement.
  await button(page, "Original").click();
  await playlistList(page).selectOption({ label: "Coach" });
  await expect.poll(() => shownIds(page)).toEqual(["d1", "c2", "c3", "c4", "c5"]);

  // Cancelled or blank names create nothing; the same name twice gives two playlists.
  await newPlaylist(page, "   ");
  const cancelled = answerPrompt(page, null);
  await button(page, "+ New").click();
  await cancelled;
  await newPlaylist(page, "Coach");
  await newPlaylist(page, "Analyst");
  await expect(playlistList(page).locator("option")).toHaveText([
    "Original Order",
    "Analyst",
    "Coach",
    "Coach",
  ]);
  expect(await db.select("SELECT name FROM project_playlists ORDER BY name")).toHaveLength(3);

  // "Original" goes back to the loaded order without touching the playlist.
  await hide(page, "c3");
  await button(page, "Original").click();
  await expect(playlistList(page).locator("option:checked")).toHaveText("Original Order");
  await expect(page.getByRole("heading", { name: "Clips (6 clips)" })).toBeVisible();

  // Delete asks first; Cancel keeps it, OK removes it with its items.
  await playlistList(page).selectOption({ label: "Analyst" });
  await expect(button(page, "Delete")).toBeVisible();
  await button(page, "Save Playlist").click();
  await expect.poll(() => storedItems(db, "Analyst")).toHaveLength(6);
  await devserver.queueDialogAnswers("Cancel", "Ok");
  await button(page, "Delete").click();
  await expect.poll(() => messages(devserver)).toContain('Delete playlist "Analyst"?');
  await expect(playlistList(page).locator("option")).toHaveCount(4);
  await button(page, "Delete").click();
  await expect(playlistList(page).locator("option")).toHaveText([
    "Original Order",
    "Coach",
    "Coach",
  ]);
  await expect(playlistList(page).locator("option:checked")).toHaveText("Original Order");
  expect(await storedItems(db, "Analyst")).toEqual([]);
  expect((await messages(devserver)).filter((m) => m.startsWith("Delete playlist"))).toEqual([
    'Delete playlist "Analyst"?',
    'Delete playlist "Analyst"?',
  ]);
});

test("a save that fails part-way keeps the playlist's former items", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver);
  await openPlayback(page, devserver);
  await newPlaylist(page, "Coach");
  await expect(playlistList(page).locator("option:checked")).toHaveText("Coach");
  await button(page, "Save Playlist").click();
  await expect.poll(() => storedItems(db, "Coach")).toHaveLength(6);
  const former = await storedItems(db, "Coach");

  // The next save's third item reaches the core with the second one's id, so the database
  // itself refuses it after the delete and two inserts have run. Only that one save.
  let failing = "";
  await page.route("**/ipc", async (route) => {
    const call = route.request().postDataJSON() as {
      cmd: string;
      args: { statements?: { query: string; values: unknown[] }[] };
    };
    const inserts = (call.args.statements ?? []).filter((s) => s.query === INSERT_PLAYLIST_ITEM);
    if (failing || call.cmd !== "plugin:sql|batch" || inserts.length < 3) return route.fallback();
    inserts[2].values[0] = inserts[1].values[0];
    failing = String(inserts[2].values[0]);
    await route.fallback({ postData: JSON.stringify(call) });
  });
  await hide(page, "c1");
  await dragHandle(page, "d1", { onto: "c2" });
  await button(page, "Save Playlist").click();
  await expect.poll(() => messages(devserver)).toContain("Failed to save playlist.");
  await expect(button(page, "Save Playlist")).toBeEnabled();
  expect(failing).toMatch(/^playlist_item_/);
  expect(await storedItems(db, "Coach")).toEqual(former);
  // The page kept its arrangement, and the next save goes through.
  expect(await shownIds(page)).toEqual(["d1", "c2", "c3", "c4", "c5"]);
  await button(page, "Save Playlist").click();
  await expect
    .poll(() => storedItems(db, "Coach"))
    .toEqual(["0:d1", "1:c2", "2:c3", "3:c4", "4:c5", "5:c1!"]);
});

test("the page reopens on the playlist last chosen for its competition, or on Original Order once it is gone", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver);
  await addProject(db, { id: "p2", name: "Cup" });
  await link(db, "p2", "A");
  await openPlayback(page, devserver);
  await newPlaylist(page, "Coach");
  await expect(playlistList(page).locator("option:checked")).toHaveText("Coach");
  await hide(page, "c2");
  await button(page, "Save Playlist").click();
  await expect.poll(() => storedItems(db, "Coach")).toHaveLength(6);

  await page.reload();
  await expect(playlistList(page).locator("option:checked")).toHaveText("Coach");
  await expect(button(page, "Show Hidden (1)")).toBeVisible();
  await expect.poll(() => shownIds(page)).toEqual(["c1", "c3", "c4", "c5", "d1"]);

  // Another competition keeps its own choice.
  await page.goto(`${devserver.url}projects/p2/playback`);
  await page.getByRole("heading", { name: "Clips (3 clips)" }).waitFor();
  await expect(playlistList(page).locator("option:checked")).toHaveText("Original Order");
  await page.goBack();
  await expect(playlistList(page).locator("option:checked")).toHaveText("Coach");

  // "Original Order" chosen is remembered too.
  await button(page, "Original").click();
  await page.reload();
  await page.getByRole("heading", { name: "Clips (6 clips)" }).waitFor();
  await expect(playlistList(page).locator("option:checked")).toHaveText("Original Order");

  // A playlist deleted meanwhile (here behind the page's back) leaves Original Order, quietly.
  await playlistList(page).selectOption({ label: "Coach" });
  await expect(button(page, "Show Hidden (1)")).toBeVisible();
  await db.execute("DELETE FROM project_playlists WHERE name = 'Coach'");
  await page.reload();
  await page.getByRole("heading", { name: "Clips (6 clips)" }).waitFor();
  await expect(playlistList(page).locator("option:checked")).toHaveText("Original Order");
  await expect(playlistList(page).locator("option")).toHaveText(["Original Order"]);
  expect(await messages(devserver)).not.toContain("Failed to load playlist.");
});
