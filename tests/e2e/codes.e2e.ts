// Tagging with one key per clip type, in Chromium against the real core: the code settings'
// table in old and new databases, the clip types page's code columns, and key presses on the
// analysis page while a generated video plays.

import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { ORIGINAL_TABLE_STATEMENTS, SCHEMA_STATEMENTS } from "../../ui/data/schema";
import { PALETTE } from "../../ui/lib/palette";
import { messages, screenshot } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import {
  addClip,
  addClipTypes,
  addProject,
  addVideos,
  createTables,
  link,
  makeVideo,
  type Sql,
  sql,
} from "./seed";

const TYPES = [
  { id: 1, name: "Attack", sort_order: 1 },
  { id: 2, name: "Defence", sort_order: 2 },
  { id: 3, name: "Set piece", sort_order: 3 },
];

interface CodeRow {
  clip_type_id: number;
  hotkey: string | null;
  mode: string;
  lead_seconds: number;
  lag_seconds: number;
  color: string | null;
}

const codeRows = (db: Sql) =>
  db.select<CodeRow>("SELECT * FROM clip_type_codes ORDER BY clip_type_id");

// Each table's columns as PRAGMA table_info describes them, and its row count.
async function describeTables(
  db: Sql,
): Promise<Record<string, { columns: unknown[]; rows: number }>> {
  const tables = await db.select<{ name: string }>(
    "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
  );
  const described: Record<string, { columns: unknown[]; rows: number }> = {};
  for (const { name } of tables) {
    const columns = await db.select("SELECT * FROM pragma_table_info($1)", [name]);
    const [{ n }] = await db.select<{ n: number }>(`SELECT COUNT(*) AS n FROM ${name}`);
    described[name] = { columns, rows: n };
  }
  return described;
}

test.describe("code settings table", () => {
  test("a database of the previous release gains only the new table, its data intact", async ({
    page,
    devserver,
  }) => {
    // The previous release's seven tables, with rows in each.
    const db = await sql(devserver);
    for (const statement of ORIGINAL_TABLE_STATEMENTS) await db.execute(statement);
    await addProject(db, { id: "p1", name: "Spring Cup" });
    await addVideos(db, [{ id: "v1", name: "Final", path: "/media/final.mp4" }]);
    await link(db, "p1", "v1");
    await addClipTypes(db, [
      { id: 1, name: "Attack", sort_order: 1 },
      { id: 2, name: "Defence", sort_order: 2 },
    ]);
    await addClip(db, { id: "c1", video_id: "v1", clip_type_id: 2, start: 3, end: 9 });
    await db.execute(
      "INSERT INTO project_playlists (id, project_id, name, created_at) VALUES ('pl', 'p1', 'Best', '2024-05-01T10:00:00.000Z')",
    );
    await db.execute(
      "INSERT INTO project_playlist_items (id, playlist_id, clip_id, sort_order) VALUES ('pi', 'pl', 'c1', 0)",
    );
    const before = await describeTables(db);
    expect(Object.keys(before)).toHaveLength(7);

    await page.goto(devserver.url);
    await expect(page.getByText("Spring Cup")).toBeVisible();
    await expect
      .poll(async () => Object.keys(await describeTables(db)).length, { timeout: 10_000 })
      .toBe(SCHEMA_STATEMENTS.length);
    const after = await describeTables(db);
    expect(after.clip_type_codes.rows).toBe(0);
    expect(after.clip_drawings.rows).toBe(0);
    const {
      clip_type_codes: _added,
      label_groups: _groups,
      labels: _labels,
      clip_labels: _clipLabels,
      clip_drawings: _drawings,
      ...original
    } = after;
    expect(original).toEqual(before);

    // The types have the defaults: no key, a window of 5 s each side, colours by place.
    await page.goto(`${devserver.url}clip-types`);
    await expect(page.getByTestId("code-key")).toHaveText(["–", "–"]);
    await expect(page.getByTestId("code-mode")).toHaveText([
      "5 s before · 5 s after",
      "5 s before · 5 s after",
    ]);
  });
});

const typeRow = (page: Page, name: string) =>
  page
    .locator(".tv-clip-table tbody tr")
    .filter({ has: page.locator(".tv-clip-name").getByText(name, { exact: true }) });
const editedRow = (page: Page) =>
  page.locator(".tv-clip-table tbody tr").filter({ has: page.getByLabel("Clip name") });

async function editCodes(
  page: Page,
  name: string,
  fields: { key?: string; mode?: string; lead?: string; lag?: string; colour?: string },
) {
  await typeRow(page, name).getByTitle("Edit").click();
  const row = editedRow(page);
  if (fields.key !== undefined) await row.getByLabel("Key").fill(fields.key);
  if (fields.mode !== undefined) await row.getByLabel("Mode").selectOption({ label: fields.mode });
  if (fields.lead !== undefined) await row.getByLabel("Lead seconds").fill(fields.lead);
  if (fields.lag !== undefined) await row.getByLabel("Lag seconds").fill(fields.lag);
  if (fields.colour !== undefined)
    await row.getByLabel("Colour").selectOption({ label: fields.colour });
  await row.getByRole("button", { name: "Save" }).click();
}

async function openTypes(devserver: Devserver, page: Page): Promise<Sql> {
  const db = await createTables(devserver);
  await addClipTypes(db, TYPES);
  await page.goto(`${devserver.url}clip-types`);
  await expect(page.getByTestId("code-key")).toHaveCount(3);
  return db;
}

test.describe("clip types page", () => {
  test("a row sets key, lead, lag and colour; the defaults stand until then", async ({
    page,
    devserver,
  }) => {
    const db = await openTypes(devserver, page);
    await expect(page.getByTestId("code-key")).toHaveText(["–", "–", "–"]);
    await expect(page.getByTestId("code-mode")).toHaveText(Array(3).fill("5 s before · 5 s after"));
    // Each type in the colour of its place.
    const colours = () =>
      page.getByTestId("code-colour").evaluateAll((els) => els.map((el) => el.dataset.colour));
    expect(await colours()).toEqual(PALETTE.slice(0, 3).map((c) => c.value));

    await editCodes(page, "Attack", { key: "a", lead: "5", lag: "8", colour: "Green" });
    await expect(editedRow(page)).toHaveCount(0);
    await editCodes(page, "Set piece", { key: "7", mode: "Start / stop" });
    await expect(editedRow(page)).toHaveCount(0);
    expect(await codeRows(db)).toEqual([
      {
        clip_type_id: 1,
        hotkey: "a",
        mode: "window",
        lead_seconds: 5,
        lag_seconds: 8,
        color: "#22C55E",
      },
      {
        clip_type_id: 3,
        hotkey: "7",
        mode: "toggle",
        lead_seconds: 5,
        lag_seconds: 5,
        color: null,
      },
    ]);
    await expect(page.getByTestId("code-key")).toHaveText(["A", "–", "7"]);
    await expect(page.getByTestId("code-mode")).toHaveText([
      "5 s before · 8 s after",
      "5 s before · 5 s after",
      "Start / stop",
    ]);
    expect(await colours()).toEqual(["#22C55E", PALETTE[1].value, PALETTE[2].value]);
    await screenshot(page, "clip-types-codes.png");
    expect(await messages(devserver)).toEqual([]);
  });

  test("a taken or fixed key and a bad lead or lag are refused with a message naming them", async ({
    page,
    devserver,
  }) => {
    const db = await openTypes(devserver, page);
    await editCodes(page, "Attack", { key: "A" });
    await expect(editedRow(page)).toHaveCount(0);

    const cases: [Parameters<typeof editCodes>[2], string][] = [
      [{ key: "a" }, 'The key A is already taken by "Attack".'],
      [{ key: "s" }, "The key S is already used by the player or tagging shortcuts."],
      [{ key: "b", lead: "soon" }, "Lead must be a number of seconds from 0 to 600."],
      [{ key: "b", lead: "5", lag: "-1" }, "Lag must be a number of seconds from 0 to 600."],
      [{ key: "b", lag: "601" }, "Lag must be a number of seconds from 0 to 600."],
    ];
    const shown: string[] = [];
    for (const [fields, message] of cases) {
      await editCodes(page, "Defence", fields);
      shown.push(message);
      await expect.poll(() => messages(devserver)).toEqual(shown);
      // The editor stays open with what was typed; nothing is stored for Defence.
      await expect(editedRow(page)).toHaveCount(1);
      await editedRow(page).getByRole("button", { name: "Cancel" }).click();
    }
    expect((await codeRows(db)).map((r) => r.clip_type_id)).toEqual([1]);
  });

  test("a damaged settings row falls back to the defaults; deleting a type removes its row", async ({
    page,
    devserver,
  }) => {
    const db = await createTables(devserver);
    await addClipTypes(db, TYPES);
    await db.execute(
      "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color) VALUES (1, 'ab', 'fast', -3, 'x', 'blue'), (2, 'Q', 'toggle', 1, 2, '#EC4899')",
    );
    await page.goto(`${devserver.url}clip-types`);
    await expect(page.getByTestId("code-key")).toHaveText(["–", "Q", "–"]);
    await expect(page.getByTestId("code-mode")).toHaveText([
      "5 s before · 5 s after",
      "Start / stop",
      "5 s before · 5 s after",
    ]);

    await devserver.queueDialogAnswers("Yes");
    await typeRow(page, "Defence").getByTitle("Delete").click();
    await expect(page.getByTestId("code-key")).toHaveCount(2);
    expect((await codeRows(db)).map((r) => r.clip_type_id)).toEqual([1]);
    // A new type given the deleted id starts from the defaults.
    await db.execute("DELETE FROM clip_types WHERE id = 3");
    await addClipTypes(db, [{ name: "Counter", sort_order: 9 }]);
    await page.reload();
    await expect(page.getByTestId("code-key")).toHaveText(["–", "–"]);
  });
});

let videoDir: string;
let videoPath: string;

test.beforeAll(() => {
  videoDir = mkdtempSync(join(tmpdir(), "tivra-codes-"));
  videoPath = makeVideo(videoDir, "match.mp4", { seconds: 40, size: "320x180" });
});

test.afterAll(() => {
  rmSync(videoDir, { recursive: true, force: true });
});

interface StoredClip {
  id: string;
  clip_type_id: number;
  start: number;
  end: number;
  note: string | null;
}

const storedClips = (db: Sql) =>
  db.select<StoredClip>("SELECT id, clip_type_id, start, end, note FROM clips ORDER BY start");
const player = (page: Page) => page.getByTestId("player");
const playerTime = (page: Page) => player(page).evaluate((v: HTMLVideoElement) => v.currentTime);
const notice = (page: Page) => page.getByTestId("code-notice");
const codeButton = (page: Page, name: string) =>
  page.getByTestId("code-button").filter({ hasText: name });

// Attack: key A, 5 s before and 8 s after. Set piece: key 7, start / stop. With `fromProjects`
// the page is reached from the projects page, so that going back stays in the application.
async function openAnalysis(devserver: Devserver, page: Page, fromProjects = false): Promise<Sql> {
  const db = await createTables(devserver);
  await addClipTypes(db, TYPES);
  await addVideos(db, [{ id: "v1", name: "Final", path: videoPath, bookmark: null }]);
  await db.execute(
    "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color) VALUES (1, 'a', 'window', 5, 8, '#22C55E'), (3, '7', 'toggle', 5, 5, NULL)",
  );
  if (fromProjects) {
    await page.goto(devserver.url);
    await expect(page.getByRole("heading", { name: "Welcome to Tivra" })).toBeVisible();
    await page.evaluate(() => {
      history.pushState(null, "", "/videos/v1/analysis");
      dispatchEvent(new PopStateEvent("popstate"));
    });
  } else {
    await page.goto(`${devserver.url}videos/v1/analysis`);
  }
  await expect
    .poll(() => player(page).evaluate((v: HTMLVideoElement) => v.duration || 0), {
      timeout: 20_000,
    })
    .toBeGreaterThan(39);
  await expect(page.getByTestId("code-button")).toHaveCount(3);
  return db;
}

// Moves the player to `seconds`, paused.
async function moveTo(page: Page, seconds: number): Promise<void> {
  await player(page).evaluate(async (v: HTMLVideoElement, s) => {
    v.pause();
    const seeked = new Promise((resolve) => v.addEventListener("seeked", resolve, { once: true }));
    v.currentTime = s;
    await seeked;
  }, seconds);
}

// The player's time at each key press the window sees, kept by the page.
async function recordPresses(page: Page): Promise<() => Promise<number[]>> {
  await page.evaluate(() => {
    const times: number[] = [];
    (window as unknown as { pressTimes: number[] }).pressTimes = times;
    window.addEventListener(
      "keydown",
      () => {
        const v = document.querySelector("video") as HTMLVideoElement;
        times.push(v.currentTime);
      },
      { capture: true },
    );
  });
  return () => page.evaluate(() => (window as unknown as { pressTimes: number[] }).pressTimes);
}

test.describe("code keys on the analysis page", () => {
  test("a key pressed while the video plays stores lead and lag around the play head", async ({
    page,
    devserver,
  }) => {
    const db = await openAnalysis(devserver, page);
    await expect(page.getByTestId("code-button")).toHaveText(["AttackA", "Defence", "Set piece7"]);
    const pressTimes = await recordPresses(page);
    await moveTo(page, 9);
    await player(page).evaluate((v: HTMLVideoElement) => v.play());
    await expect.poll(() => playerTime(page)).toBeGreaterThan(10);

    // Held down, the key stores one clip.
    await page.keyboard.down("a");
    await page.keyboard.down("a");
    await page.keyboard.up("a");
    const [at] = await pressTimes();
    await expect.poll(async () => (await storedClips(db)).length).toBe(1);
    const [clip] = await storedClips(db);
    expect(clip.clip_type_id).toBe(1);
    expect(clip.note).toBe("");
    expect(Math.abs(clip.start - (at - 5))).toBeLessThan(0.1);
    expect(Math.abs(clip.end - (at + 8))).toBeLessThan(0.1);
    // Playback went on.
    expect(await player(page).evaluate((v: HTMLVideoElement) => v.paused)).toBe(false);
    await expect(notice(page)).toHaveText(/^Attack 00:0\d–00:1\d · Ctrl\+Z to undo$/);
    await expect(page.getByTestId("clip-card")).toHaveCount(1);
    await expect(page.getByTestId("timeline-bar")).toHaveCount(1);
    // In the type's colour: the bar (at 0.8 opacity) and the card's stripe.
    await expect(page.getByTestId("timeline-bar")).toHaveCSS(
      "background-color",
      "rgba(34, 197, 94, 0.8)",
    );
    await expect(page.getByTestId("clip-card")).toHaveCSS("box-shadow", /rgb\(34, 197, 94\)/);

    // Clicking the button does the same; near the start the window is cut at 0.
    await moveTo(page, 2);
    await codeButton(page, "Attack").click();
    await expect
      .poll(async () => (await storedClips(db)).map((c) => [c.start, c.end]))
      .toEqual([
        [0, 10],
        [clip.start, clip.end],
      ]);
    await screenshot(page, "analysis-codes.png");

    // The shortcuts panel lists the code keys after the tagging keys.
    await page.keyboard.press("?");
    const panel = page.getByTestId("shortcuts-panel");
    await expect(panel).toContainText("Tag Attack: 5 s before, 8 s after");
    await expect(panel).toContainText("Start, then end, a clip of Set piece");
    await page.keyboard.press("Escape");
  });

  test("start / stop across a seek back, Ctrl+Z newest first, keys ignored in the note field", async ({
    page,
    devserver,
  }) => {
    const db = await openAnalysis(devserver, page);
    await moveTo(page, 20);
    await page.keyboard.press("7");
    await expect(codeButton(page, "Set piece")).toHaveAttribute("aria-pressed", "true");
    await moveTo(page, 12);
    await page.keyboard.press("7");
    await expect(notice(page)).toHaveText(
      "Set piece not stored: the play head is not after its start (00:20).",
    );
    await expect(codeButton(page, "Set piece")).toHaveAttribute("aria-pressed", "true");
    // Another type meanwhile.
    await page.keyboard.press("a");
    await moveTo(page, 26.5);
    await page.keyboard.press("7");
    await expect(codeButton(page, "Set piece")).toHaveAttribute("aria-pressed", "false");
    await expect(notice(page)).toHaveText("Set piece 00:20–00:26 · Ctrl+Z to undo");
    await expect
      .poll(async () => (await storedClips(db)).map((c) => [c.clip_type_id, c.start, c.end]))
      .toEqual([
        [1, 7, 20],
        [3, 20, 26.5],
      ]);

    // Typing into the note field types; no clip, and Ctrl+Z there takes back no clip.
    const noteField = page.getByPlaceholder("Note (shown as a subtitle)");
    await noteField.click();
    await page.keyboard.type("a7");
    await expect(noteField).toHaveValue("a7");
    await page.keyboard.press("Control+z");
    await noteField.fill("");
    expect((await storedClips(db)).length).toBe(2);
    await noteField.blur();

    await page.keyboard.press("Control+z");
    await expect(notice(page)).toHaveText("Removed Set piece 00:20–00:26");
    await expect.poll(async () => (await storedClips(db)).map((c) => c.clip_type_id)).toEqual([1]);
    await page.keyboard.press("Control+z");
    await expect.poll(async () => (await storedClips(db)).length).toBe(0);
    await expect(page.getByTestId("clip-card")).toHaveCount(0);
    // Nothing more to take back: Ctrl+Z is left alone.
    await page.keyboard.press("Control+z");
    expect(await storedClips(db)).toEqual([]);
    expect(await messages(devserver)).toEqual([]);
  });

  test("Ctrl+Z takes back the newest clip of the visit, also one saved with the tagging bar", async ({
    page,
    devserver,
  }) => {
    const db = await openAnalysis(devserver, page);
    const spans = async () =>
      (await storedClips(db)).map((c) => `${c.clip_type_id} ${c.start}-${c.end}`);
    // A code key, then S, E and Ctrl+S with Defence chosen in the tagging bar.
    await moveTo(page, 20);
    await page.keyboard.press("a");
    await expect.poll(spans).toEqual(["1 15-28"]);
    await page.getByTestId("tagging-type").selectOption({ label: "Defence" });
    await moveTo(page, 30);
    await page.keyboard.press("s");
    await moveTo(page, 33.5);
    await page.keyboard.press("e");
    await page.keyboard.press("Control+s");
    await expect.poll(spans).toEqual(["1 15-28", "2 30-33.5"]);

    await page.keyboard.press("Control+z");
    await expect(notice(page)).toHaveText("Removed Defence 00:30–00:33");
    await expect.poll(spans).toEqual(["1 15-28"]);
    await expect(page.getByTestId("clip-card")).toHaveCount(1);
    await screenshot(page, "analysis-undo.png");
    await page.keyboard.press("Control+z");
    await expect(notice(page)).toHaveText("Removed Attack 00:15–00:28");
    await expect.poll(spans).toEqual([]);

    // A clip deleted through its card is not taken back again: Ctrl+Z reaches the one before.
    await moveTo(page, 20);
    await page.keyboard.press("a");
    await moveTo(page, 10);
    await page.keyboard.press("s");
    await moveTo(page, 12);
    await page.keyboard.press("e");
    await page.keyboard.press("Control+s");
    await expect.poll(spans).toEqual(["2 10-12", "1 15-28"]);
    await devserver.queueDialogAnswers("Yes");
    await page
      .getByTestId("clip-card")
      .filter({ hasText: "Defence" })
      .getByRole("button", { name: "Delete clip" })
      .click();
    await expect.poll(spans).toEqual(["1 15-28"]);
    await page.keyboard.press("Control+z");
    await expect(notice(page)).toHaveText("Removed Attack 00:15–00:28");
    await expect.poll(spans).toEqual([]);
  });
});

test.describe("leaving the video with a start / stop clip running", () => {
  test("Back and the browser's back button store it at the play head and say so", async ({
    page,
    devserver,
  }) => {
    const db = await openAnalysis(devserver, page, true);
    const spans = async () =>
      (await storedClips(db)).map((c) => `${c.clip_type_id} ${c.start}-${c.end}`);
    const projects = page.getByRole("heading", { name: "Welcome to Tivra" });
    // Opened at 20 s, left at 31.5 s by the page's Back button.
    await moveTo(page, 20);
    await page.keyboard.press("7");
    await expect(codeButton(page, "Set piece")).toHaveAttribute("aria-pressed", "true");
    await moveTo(page, 31.5);
    await page.getByRole("button", { name: "Back to Competition" }).click();
    await expect(projects).toBeVisible();
    await expect.poll(spans).toEqual(["3 20-31.5"]);
    await expect
      .poll(() => messages(devserver))
      .toEqual(["Set piece 00:20–00:31 stored: it was still running when you left the video."]);
    await screenshot(page, "analysis-left-running.png");

    // Back on the video, opened at 5 s, left at 9 s by the browser's back button.
    await page.goForward();
    await expect(page.getByTestId("code-button")).toHaveCount(3);
    await expect
      .poll(() => player(page).evaluate((v: HTMLVideoElement) => v.duration || 0))
      .toBeGreaterThan(39);
    await expect(codeButton(page, "Set piece")).toHaveAttribute("aria-pressed", "false");
    await moveTo(page, 5);
    await page.keyboard.press("7");
    await moveTo(page, 9);
    await page.goBack();
    await expect(projects).toBeVisible();
    await expect.poll(spans).toEqual(["3 5-9", "3 20-31.5"]);
    await expect
      .poll(async () => (await messages(devserver)).at(-1))
      .toBe("Set piece 00:05–00:09 stored: it was still running when you left the video.");

    // Left with the play head before the start: nothing can be stored, and the user is told.
    await page.goForward();
    await expect
      .poll(() => player(page).evaluate((v: HTMLVideoElement) => v.duration || 0))
      .toBeGreaterThan(39);
    await moveTo(page, 30);
    await page.keyboard.press("7");
    await moveTo(page, 25);
    await page.getByRole("button", { name: "Back to Competition" }).click();
    await expect
      .poll(async () => (await messages(devserver)).at(-1))
      .toBe("Set piece not stored: the play head is not after its start (00:30).");
    expect(await spans()).toEqual(["3 5-9", "3 20-31.5"]);
  });
});

test("the playback page shows each type in its colour", async ({ page, devserver }) => {
  const db = await createTables(devserver);
  await addClipTypes(db, TYPES);
  await addProject(db, { id: "p1", name: "Spring Cup" });
  await addVideos(db, [{ id: "v1", name: "Final", path: videoPath }]);
  await link(db, "p1", "v1");
  await addClip(db, { id: "c1", video_id: "v1", clip_type_id: 1, start: 2, end: 6 });
  await addClip(db, { id: "c2", video_id: "v1", clip_type_id: 2, start: 8, end: 12 });
  await db.execute(
    "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color) VALUES (1, 'a', 'window', 5, 8, '#22C55E')",
  );
  await page.goto(`${devserver.url}projects/p1/playback`);
  await expect(page.locator(".pb-pill")).toHaveCount(2);
  // Attack has its own colour, Defence the one of its place.
  await expect(page.locator(".pb-pill").first()).toHaveCSS("background-color", "rgb(34, 197, 94)");
  await expect(page.locator(".pb-pill").nth(1)).toHaveCSS("background-color", "rgb(239, 68, 68)");
  // The timeline needs a video in the player.
  await page.getByRole("button", { name: "📍 Go" }).first().click();
  await expect(page.getByTestId("timeline-bar")).toHaveCount(2, { timeout: 20_000 });
  const fills = await page
    .getByTestId("timeline-bar")
    .evaluateAll((bars) => bars.map((bar) => getComputedStyle(bar).backgroundColor));
  expect(fills).toEqual(["rgba(34, 197, 94, 0.8)", "rgba(239, 68, 68, 0.8)"]);
  await screenshot(page, "playback-colours.png");
});
