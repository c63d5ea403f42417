// The video analysis page in Chromium against the real core: a generated video played through
// the stream server, clip types and clips in the real database, dialogs scripted.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { INSERT_CLIP, SELECT_VIDEO_CLIPS, UPDATE_CLIP_AS_LOADED } from "../../ui/data/clips";
import { SELECT_VIDEO } from "../../ui/data/videos";
import { clipTimeText } from "../../ui/lib/timeText";
import { failCalls, holdCalls, messages, type PageCall, screenshot, shownDialogs } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import {
  addClip,
  addClipTypes,
  addVideos,
  type ClipTypeSeed,
  createTables,
  makeVideo,
  type Sql,
} from "./seed";

let videoDir: string;
let videoPath: string;

test.beforeAll(() => {
  videoDir = mkdtempSync(join(tmpdir(), "tivra-analysis-"));
  videoPath = makeVideo(videoDir, "final.mp4", { seconds: 40, size: "320x180" });
});

test.afterAll(() => {
  rmSync(videoDir, { recursive: true, force: true });
});

interface ClipSeed {
  id: string;
  type: number;
  start: number;
  end: number;
  note?: string;
}
interface StoredClip {
  id: string;
  clip_type_id: number;
  start: number;
  end: number;
  note: string | null;
  created_at: string;
}

const TYPES: ClipTypeSeed[] = [
  { id: 1, name: "Attack", sort_order: 1 },
  { id: 2, name: "Defence", sort_order: 2 },
  { id: 3, name: "Set piece", sort_order: 3 },
];

// Loaded order: by type, then start.
const THREE_CLIPS: ClipSeed[] = [
  { id: "d1", type: 2, start: 10, end: 11.5 },
  { id: "a2", type: 1, start: 6, end: 7.5 },
  { id: "a1", type: 1, start: 2, end: 3.5, note: "Quick break" },
];

async function seed(devserver: Devserver, clips: ClipSeed[] = []): Promise<Sql> {
  const db = await createTables(devserver);
  await addClipTypes(db, TYPES);
  await addVideos(db, [
    { id: "v1", name: "Final vs Rivals", path: videoPath, bookmark: videoPath },
  ]);
  for (const c of clips) {
    await addClip(db, { ...c, video_id: "v1", clip_type_id: c.type });
  }
  return db;
}

// Seeds the database, opens the page and waits until the player knows the video's length.
async function open(devserver: Devserver, page: Page, clips: ClipSeed[] = []): Promise<Sql> {
  const db = await seed(devserver, clips);
  await page.goto(`${devserver.url}videos/v1/analysis`);
  await expect.poll(() => duration(page), { timeout: 20_000 }).toBeGreaterThan(39);
  return db;
}

const stored = (db: Sql) =>
  db.select<StoredClip>(
    "SELECT id, clip_type_id, start, end, note, created_at FROM clips ORDER BY start",
  );

const player = (page: Page) => page.getByTestId("player");
const duration = (page: Page) => player(page).evaluate((v: HTMLVideoElement) => v.duration || 0);
const playerTime = (page: Page) => player(page).evaluate((v: HTMLVideoElement) => v.currentTime);
const isPaused = (page: Page) => player(page).evaluate((v: HTMLVideoElement) => v.paused);
const marks = (page: Page) => page.getByTestId("marks");
const cards = (page: Page) => page.getByTestId("clip-card");
const card = (page: Page, id: string) =>
  page.locator(`[data-testid="clip-card"][data-clip-id="${id}"]`);
const nowPlaying = (page: Page) => page.getByTestId("timeline-now-playing");

// Pauses the player at `seconds`, as its own controls would.
async function moveTo(page: Page, seconds: number): Promise<void> {
  await player(page).evaluate(async (v: HTMLVideoElement, s) => {
    v.pause();
    const seeked = new Promise((resolve) => v.addEventListener("seeked", resolve, { once: true }));
    v.currentTime = s;
    await seeked;
  }, seconds);
}

// S at `start`, E at `end`: the marks of one clip.
async function markClip(page: Page, start: number, end: number): Promise<void> {
  await moveTo(page, start);
  await page.keyboard.press("s");
  await moveTo(page, end);
  await page.keyboard.press("e");
}

const isInsert = ({ cmd, query }: PageCall) =>
  cmd === "plugin:sql|execute" && query === INSERT_CLIP;

test.describe("tagging", () => {
  test("S, E and Ctrl+S at the player's times store a clip of the chosen type", async ({
    page,
    devserver,
  }) => {
    const db = await open(devserver, page);
    await expect(page.getByTestId("video-title")).toHaveText("Final vs Rivals");
    // The save key of this platform (Linux): ⌘ only on macOS.
    expect(await page.getByTestId("hint-line").textContent()).toBe(
      "⌨️ S: START | E: END | Ctrl+S: Save | Space: Play/Pause | ← →: -/+5s ",
    );
    await expect(page.getByTestId("note-field")).toHaveAttribute(
      "placeholder",
      "Note (shown as a subtitle)",
    );
    await expect(marks(page)).toHaveText("START: - | END: -");
    await expect(page.getByTestId("filter-button")).toHaveText("All Clip Types");
    await expect(page.getByTestId("play-shown")).toHaveText("Play (0)");
    await expect(page.getByText("No clips yet")).toBeVisible();

    // The first type is chosen at first. The list keeps the focus, and the keys still act
    // there: Space plays, S and E mark (and do not pick "Set piece" by its first letter).
    const typeList = page.getByTestId("tagging-type");
    await expect(typeList).toHaveValue("1");
    await typeList.selectOption("2");
    await typeList.focus();
    await page.keyboard.press("Space");
    await expect.poll(() => playerTime(page)).toBeGreaterThan(1);
    const beforeStart = await playerTime(page);
    await page.keyboard.press("s");
    const afterStart = await playerTime(page);
    await expect.poll(() => playerTime(page)).toBeGreaterThan(afterStart + 1);
    const beforeEnd = await playerTime(page);
    await page.keyboard.press("E");
    const afterEnd = await playerTime(page);
    await expect(marks(page)).not.toHaveText(/-/);
    await page.keyboard.press("Control+s");

    await expect(cards(page)).toHaveCount(1);
    const [clip] = await stored(db);
    expect(clip.clip_type_id).toBe(2);
    expect(clip.start).toBeGreaterThanOrEqual(beforeStart);
    expect(clip.start).toBeLessThanOrEqual(afterStart);
    expect(clip.end).toBeGreaterThanOrEqual(beforeEnd);
    expect(clip.end).toBeLessThanOrEqual(afterEnd);
    expect(clip.note).toBe("");
    expect(clip.id).toMatch(
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
    expect(clip.created_at).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);

    // The card, the bar in the Defence lane (the second), the count; the marks are cleared
    // and the chosen type stays.
    const shown = card(page, clip.id);
    await expect(shown).toContainText("Defence");
    await expect(shown.getByTestId("clip-times")).toHaveText(
      `${clipTimeText(clip.start)}-${clipTimeText(clip.end)}`,
    );
    const lanes = page.getByTestId("timeline-lane");
    await expect(lanes).toHaveCount(3);
    await expect(lanes.nth(1).getByTestId("timeline-bar")).toHaveAttribute("data-clip-id", clip.id);
    await expect(page.getByTestId("timeline-bar")).toHaveCount(1);
    await expect(page.getByTestId("play-shown")).toHaveText("Play (1)");
    await expect(marks(page)).toHaveText("START: - | END: -");
    await expect(typeList).toHaveValue("2");
  });

  test("saving without marks or with END before START is refused; S earlier then stores", async ({
    page,
    devserver,
  }) => {
    const db = await open(devserver, page);
    await page.keyboard.press("Control+s");
    await expect.poll(() => messages(devserver)).toEqual(["Please select START and END."]);

    await moveTo(page, 12);
    await page.keyboard.press("e");
    await moveTo(page, 20);
    await page.keyboard.press("s");
    await expect(marks(page)).toHaveText("START: 0:20.00 | END: 0:12.00");
    await page.getByTitle("Save Clip (⌘S / Ctrl+S)").click();
    await expect
      .poll(() => messages(devserver))
      .toEqual(["Please select START and END.", "END, must be greater than START."]);
    expect(await stored(db)).toEqual([]);

    await moveTo(page, 5);
    await page.getByTitle("START (S)").click();
    await page.keyboard.press("Meta+s");
    await expect(cards(page)).toHaveCount(1);
    const [clip] = await stored(db);
    expect([clip.start, clip.end]).toEqual([5, 12]);
    await expect(card(page, clip.id).getByTestId("clip-times")).toHaveText("0:05.00-0:12.00");
  });

  test("a save asked for again before the insert has answered stores the clip once", async ({
    page,
    devserver,
  }) => {
    const db = await open(devserver, page);
    await markClip(page, 1, 2.5);

    const inserts = await holdCalls(page, isInsert);
    await page.keyboard.press("Control+s");
    await expect.poll(inserts.held).toBe(1);
    await page.keyboard.press("Control+s");
    await page.getByTitle("Save Clip (⌘S / Ctrl+S)").click();
    inserts.release();

    await expect(cards(page)).toHaveCount(1);
    await expect(marks(page)).toHaveText("START: - | END: -");
    // The marks are gone now, so another save is refused instead of stored.
    await page.keyboard.press("Control+s");
    await expect.poll(() => messages(devserver)).toEqual(["Please select START and END."]);
    expect(inserts.held()).toBe(1);
    expect((await stored(db)).map((c) => [c.start, c.end])).toEqual([[1, 2.5]]);
  });

  test("a stored clip shows before the reload answers; a failed insert shows nothing and keeps marks and note", async ({
    page,
    devserver,
  }) => {
    const db = await open(devserver, page);
    await markClip(page, 1, 2.5);
    await page.getByTestId("note-field").fill("Counter");
    await page.getByTestId("note-field").blur();

    // The reload held: card and bar come with the insert's answer.
    const reloads = await holdCalls(
      page,
      ({ cmd, query }) => cmd === "plugin:sql|select" && query === SELECT_VIDEO_CLIPS,
    );
    await page.keyboard.press("Control+s");
    await expect.poll(reloads.held).toBe(1);
    await expect(cards(page)).toHaveCount(1);
    await expect(page.getByTestId("timeline-bar")).toHaveCount(1);
    await expect(cards(page).getByTestId("clip-note")).toHaveText("Counter");
    await expect(marks(page)).toHaveText("START: - | END: -");
    reloads.release();
    const [clip] = await stored(db);
    await expect(card(page, clip.id).getByTestId("clip-times")).toHaveText("0:01.00-0:02.50");

    await markClip(page, 4, 5);
    await page.getByTestId("note-field").fill("Press");
    await page.getByTestId("note-field").blur();
    await failCalls(page, "plugin:sql|execute", "disk I/O error", { query: INSERT_CLIP, times: 1 });
    await page.keyboard.press("Control+s");
    await expect(marks(page)).toHaveText("START: 0:04.00 | END: 0:05.00");
    await expect(page.getByTestId("note-field")).toHaveValue("Press");
    await expect(cards(page)).toHaveCount(1);
    await expect(page.getByTestId("timeline-bar")).toHaveCount(1);
    expect(await stored(db)).toHaveLength(1);
  });

  test("the note field keeps its keys; the note is stored without surrounding blanks", async ({
    page,
    devserver,
  }) => {
    const db = await open(devserver, page);
    const note = page.getByTestId("note-field");
    await note.click();
    await page.keyboard.type("  sweeper keeps ");
    await page.keyboard.press("Space");
    await expect(note).toHaveValue("  sweeper keeps  ");
    await expect(marks(page)).toHaveText("START: - | END: -");
    expect(await isPaused(page)).toBe(true);

    // Escape only leaves the field; the keys act again.
    await page.keyboard.press("Escape");
    await expect(note).not.toBeFocused();
    await markClip(page, 3, 6.25);
    await page.keyboard.press("Control+s");
    await expect(cards(page)).toHaveCount(1);
    await expect(note).toHaveValue("");

    // A note of blanks only is stored empty and shows no note line.
    await note.fill("   ");
    await moveTo(page, 8);
    await page.getByTitle("START (S)").click();
    await moveTo(page, 9);
    await page.getByTitle("END (E)").click();
    await page.getByTitle("Save Clip (⌘S / Ctrl+S)").click();
    await expect(cards(page)).toHaveCount(2);

    const clips = await stored(db);
    expect(clips.map((c) => [c.start, c.end, c.note])).toEqual([
      [3, 6.25, "sweeper keeps"],
      [8, 9, ""],
    ]);
    await expect(card(page, clips[0].id).getByTestId("clip-note")).toHaveText("sweeper keeps");
    await expect(card(page, clips[1].id).getByTestId("clip-note")).toHaveCount(0);
  });

  test("Ctrl+S and Enter in the note field save the clip; S and E type there", async ({
    page,
    devserver,
  }) => {
    const db = await open(devserver, page);
    const note = page.getByTestId("note-field");
    // Marks START and END at the two times, then types the note into its field.
    const markAndType = async (start: number, end: number, text: string) => {
      await markClip(page, start, end);
      await note.click();
      await page.keyboard.type(text);
    };
    await markAndType(4, 7, "Sweeper sees");
    await page.keyboard.press("Control+s");
    await expect(cards(page)).toHaveCount(1);
    await expect(note).toHaveValue("");
    await expect(marks(page)).toHaveText("START: - | END: -");

    // The next one: mark, type the note, Enter.
    await page.keyboard.press("Escape");
    await markAndType(10, 12, "Press");
    await page.keyboard.press("Enter");
    await expect(cards(page)).toHaveCount(2);

    // Without marks the field's save is refused as the button's is, and the note stays.
    await page.keyboard.type("late");
    await page.keyboard.press("Enter");
    await expect.poll(() => messages(devserver)).toEqual(["Please select START and END."]);
    await expect(note).toHaveValue("late");

    expect((await stored(db)).map((c) => [c.start, c.end, c.note])).toEqual([
      [4, 7, "Sweeper sees"],
      [10, 12, "Press"],
    ]);
  });
});

test.describe("playing clips", () => {
  // Records what the page tells the player: each pause with the time it paused at, and each
  // move with its target time.
  async function record(page: Page) {
    await player(page).evaluate((v: HTMLVideoElement) => {
      const log: [string, number][] = [];
      (window as unknown as { playerLog: typeof log }).playerLog = log;
      const time = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, "currentTime");
      Object.defineProperty(v, "currentTime", {
        get: () => time?.get?.call(v),
        set: (seconds: number) => {
          log.push(["seek", seconds]);
          time?.set?.call(v, seconds);
        },
      });
      v.pause = () => {
        log.push(["pause", v.currentTime]);
        HTMLMediaElement.prototype.pause.call(v);
      };
    });
    return {
      events: () =>
        page.evaluate(() => (window as unknown as { playerLog: [string, number][] }).playerLog),
    };
  }

  // Whether the player was paused within a little of `end` (a frame or a time report after
  // it), and whether it was moved to `start`.
  const pausedAt = (events: [string, number][], end: number) =>
    events.some(([type, time]) => type === "pause" && time >= end && time < end + 0.6);
  const movedTo = (events: [string, number][], start: number) =>
    events.some(([type, time]) => type === "seek" && time === start);

  test("the shown list plays each clip to its end, pausing and moving on", async ({
    page,
    devserver,
  }) => {
    await open(devserver, page, THREE_CLIPS);
    await expect(cards(page).getByTestId("clip-times")).toHaveText([
      "0:02.00-0:03.50",
      "0:06.00-0:07.50",
      "0:10.00-0:11.50",
    ]);
    const log = await record(page);
    await page.getByTestId("play-shown").click();
    await expect(nowPlaying(page)).toHaveText("🎬 Now Playing: Attack");
    await expect(card(page, "a1")).toHaveClass(/an-card--current/);
    await expect(nowPlaying(page)).toHaveText("🎬 Now Playing: Defence", { timeout: 30_000 });
    await expect(nowPlaying(page)).toHaveCount(0, { timeout: 30_000 });

    expect(await isPaused(page)).toBe(true);
    const events = await log.events();
    for (const [start, end] of [
      [2, 3.5],
      [6, 7.5],
      [10, 11.5],
    ]) {
      expect(movedTo(events, start), `moved to ${start}`).toBe(true);
      expect(pausedAt(events, end), `paused at ${end}`).toBe(true);
    }
    expect(await playerTime(page)).toBeLessThan(11.9);
  });

  test("a seek during a queue makes no clip current; the queue resumes after a card's clip", async ({
    page,
    devserver,
  }) => {
    await open(devserver, page, THREE_CLIPS);
    await page.getByTestId("play-shown").click();
    // The second clip plays: ArrowRight moves 5 s on and the player plays on past its end.
    await expect(card(page, "a2")).toHaveClass(/an-card--current/, { timeout: 30_000 });
    await page.keyboard.press("ArrowRight");
    await expect(cards(page).and(page.locator(".an-card--current"))).toHaveCount(0);
    const after = await playerTime(page);
    expect(after).toBeGreaterThan(10.5);
    await expect.poll(() => playerTime(page), { timeout: 20_000 }).toBeGreaterThan(12.5);
    expect(await isPaused(page)).toBe(false);
    await expect(nowPlaying(page)).toHaveText("🎬 Now Playing: Attack");

    // A card's Play: when that clip ends, the queue goes on after the interrupted entry.
    const log = await record(page);
    await card(page, "a1").getByRole("button", { name: "Play" }).click();
    await expect(card(page, "d1")).toHaveClass(/an-card--current/, { timeout: 30_000 });
    await expect(nowPlaying(page)).toHaveCount(0, { timeout: 30_000 });
    const events = await log.events();
    expect(pausedAt(events, 3.5)).toBe(true);
    expect(movedTo(events, 10)).toBe(true);
    expect(pausedAt(events, 11.5)).toBe(true);
    expect(movedTo(events, 6)).toBe(false);
  });

  test("arrow keys move 5 s within the video; Go to start pauses at the clip", async ({
    page,
    devserver,
  }) => {
    await open(devserver, page, THREE_CLIPS);
    const length = await duration(page);
    const cases: [number, string, number][] = [
      [10, "ArrowRight", 15],
      [10, "ArrowLeft", 5],
      [2, "ArrowLeft", 0],
      [length - 2, "ArrowRight", length],
    ];
    for (const [from, key, to] of cases) {
      await moveTo(page, from);
      await page.keyboard.press(key);
      await expect
        .poll(() => playerTime(page), { message: `${key} from ${from}` })
        .toBeCloseTo(to, 1);
    }

    await card(page, "d1").getByRole("button", { name: "Go to start" }).click();
    await expect.poll(() => playerTime(page)).toBe(10);
    expect(await isPaused(page)).toBe(true);
    await expect(nowPlaying(page)).toHaveText("🎬 Now Playing: Defence");
    await expect(page.getByTestId("timeline-time")).toHaveText("0:10.00");
  });
});

test.describe("editing and deleting", () => {
  test("the edit form stores its fields, refuses bad ones and leaves on Escape", async ({
    page,
    devserver,
  }) => {
    const db = await open(devserver, page, THREE_CLIPS);
    const a1 = card(page, "a1");
    await a1.getByRole("button", { name: "Edit clip" }).click();
    const form = a1.getByTestId("edit-form");
    const start = form.getByPlaceholder("Start (seconds)");
    const end = form.getByPlaceholder("End (seconds)");
    await expect(form.getByRole("combobox")).toHaveValue("1");
    await expect(start).toHaveValue("2");
    await expect(end).toHaveValue("3.5");
    await expect(form.getByPlaceholder("Subtitle")).toHaveValue("Quick break");

    // Escape in a field only leaves it; a second Escape closes the form.
    await start.click();
    await page.keyboard.press("Escape");
    await expect(start).not.toBeFocused();
    await expect(form).toBeVisible();
    await page.keyboard.press("Escape");
    await expect(form).toHaveCount(0);

    await a1.getByRole("button", { name: "Edit clip" }).click();
    await start.fill("1:30");
    await form.getByRole("button", { name: "Save" }).click();
    await expect.poll(() => messages(devserver)).toEqual(["START and END must be numeric."]);
    await expect(start).toHaveValue("1:30");

    await failCalls(page, "plugin:sql|execute", "disk I/O error", {
      query: UPDATE_CLIP_AS_LOADED,
      times: 1,
    });
    await start.fill("");
    await end.fill("30");
    await form.getByPlaceholder("Subtitle").fill("  Long ball ");
    await form.getByRole("combobox").selectOption("3");
    await form.getByRole("button", { name: "Save" }).click();
    await expect
      .poll(() => messages(devserver))
      .toEqual(["START and END must be numeric.", "Could not update clip."]);
    await expect(end).toHaveValue("30");

    await form.getByRole("button", { name: "Save" }).click();
    await expect(form).toHaveCount(0);
    await expect(a1.getByTestId("clip-times")).toHaveText("0:00.00-0:30.00");
    await expect(a1).toContainText("Set piece");
    // Now of the last type, it is the last card.
    await expect(cards(page).last()).toHaveAttribute("data-clip-id", "a1");
    const edited = (await stored(db)).find((c) => c.id === "a1");
    expect(edited).toMatchObject({ clip_type_id: 3, start: 0, end: 30, note: "Long ball" });
  });

  test("a clip is deleted only when the question is answered Yes", async ({ page, devserver }) => {
    const db = await open(devserver, page, THREE_CLIPS);
    const question = {
      kind: "message",
      title: "Delete Clip",
      message: "Are you sure you want to delete this clip?",
      messageKind: "warning",
      buttons: "YesNo",
    };
    await devserver.queueDialogAnswers("No");
    await card(page, "a2").getByRole("button", { name: "Delete clip" }).click();
    await expect.poll(() => shownDialogs(devserver)).toEqual([question]);
    await expect(cards(page)).toHaveCount(3);

    await devserver.queueDialogAnswers("Yes");
    await card(page, "a2").getByRole("button", { name: "Delete clip" }).click();
    await expect(cards(page)).toHaveCount(2);
    await expect(page.locator('[data-clip-id="a2"]')).toHaveCount(0);
    expect((await stored(db)).map((c) => c.id)).toEqual(["a1", "d1"]);

    // The delete runs as one transaction with the clip's labels.
    await failCalls(page, "plugin:sql|batch", "database is locked");
    await devserver.queueDialogAnswers("Yes");
    await card(page, "d1").getByRole("button", { name: "Delete clip" }).click();
    await expect
      .poll(async () => (await messages(devserver)).at(-1))
      .toBe("Could not delete clip.");
    await expect(cards(page)).toHaveCount(2);
  });
});

test.describe("filter and timeline", () => {
  test("the filter chooses the shown clips, lanes and count; none leaves no timeline", async ({
    page,
    devserver,
  }) => {
    await open(devserver, page, THREE_CLIPS);
    const filter = page.getByTestId("filter-button");
    const lanes = page.getByTestId("timeline-lane-label");
    await expect(lanes).toHaveText(["▶Attack2", "▶Defence1", "Set piece"]);
    await filter.click();
    const box = (name: string) => page.getByTestId("filter-panel").getByLabel(name);

    await box("Attack").uncheck();
    await expect(filter).toHaveText("2 clip types selected");
    await expect(cards(page)).toHaveCount(1);
    await expect(lanes).toHaveText(["▶Defence1", "Set piece"]);
    // A check box takes the keys like a field: S sets no mark until Escape has left it.
    await page.keyboard.press("s");
    await expect(marks(page)).toHaveText("START: - | END: -");
    await page.keyboard.press("Escape");
    await page.keyboard.press("s");
    await expect(marks(page)).toHaveText("START: 0:00.00 | END: -");

    await box("Set piece").uncheck();
    await expect(filter).toHaveText("1 clip type selected");
    await box("Defence").uncheck();
    await expect(filter).toHaveText("None selected");
    await expect(page.getByText("No clips yet")).toBeVisible();
    await expect(page.getByTestId("play-shown")).toHaveText("Play (0)");
    await expect(page.getByTestId("clip-count")).toHaveText("0");
    await expect(page.getByTestId("clip-timeline")).toHaveCount(0);
    await page.getByTestId("play-shown").click();
    await expect.poll(() => messages(devserver)).toEqual(["No clips to play"]);

    // A ticked type comes back at once; "All" shows everything again.
    await box("Set piece").check();
    await expect(page.getByTestId("clip-timeline")).toBeVisible();
    await expect(lanes).toHaveText(["Set piece"]);
    await page.getByRole("button", { name: "All", exact: true }).click();
    await expect(filter).toHaveText("All Clip Types");
    await expect(cards(page)).toHaveCount(3);
    await page.getByRole("button", { name: "Clear", exact: true }).click();
    await expect(filter).toHaveText("None selected");
    await filter.click();
    await expect(page.getByTestId("filter-panel")).toHaveCount(0);
  });

  test("timeline clicks seek, bar clicks go to the clip, lanes and zoom buttons work", async ({
    page,
    devserver,
  }) => {
    await open(devserver, page, THREE_CLIPS);
    const scroll = page.getByTestId("timeline-scroll");
    const box = await scroll.boundingBox();
    if (!box) throw new Error("no timeline");

    // The ruler at 20 s and the empty "Set piece" lane at 30 s (zoom 4, not scrolled).
    await page.mouse.click(box.x + 140 + 20 * 4, box.y + 14);
    await expect.poll(() => playerTime(page)).toBeCloseTo(20, 0);
    await page.mouse.click(box.x + 140 + 30 * 4, box.y + 28 + 2 * 32 + 16);
    await expect.poll(() => playerTime(page)).toBeCloseTo(30, 0);
    await expect(page.getByTestId("timeline-time")).toHaveText(/^0:(29|30)\./);

    await page.locator('[data-testid="timeline-bar"][data-clip-id="d1"]').click();
    await expect.poll(() => playerTime(page)).toBe(10);
    expect(await isPaused(page)).toBe(true);
    await expect(nowPlaying(page)).toHaveText("🎬 Now Playing: Defence");

    // A lane's button plays that lane's clips.
    await page.getByTitle("All Attack clips play (2)").click();
    await expect(card(page, "a1")).toHaveClass(/an-card--current/);
    await expect(nowPlaying(page)).toHaveText("🎬 Now Playing: Attack");
    await page.getByTitle("Play All Clips in Timeline").click();
    await expect(card(page, "a1")).toHaveClass(/an-card--current/);
    await page.keyboard.press("Space");
    await expect.poll(() => isPaused(page)).toBe(true);

    // Zoom: ×1.5 up to 30, ÷1.5 down to 0.5, read at a bar's offset (start × zoom).
    const zoomText = page.getByTestId("timeline-zoom-text");
    const barLeft = () =>
      page
        .locator('[data-testid="timeline-bar"][data-clip-id="d1"]')
        .evaluate((bar: HTMLElement) => Number.parseFloat(bar.style.marginLeft));
    await expect(zoomText).toHaveText("4x");
    for (const text of ["6x", "9x", "14x", "20x", "30x", "30x"]) {
      await page.getByTestId("timeline-zoom-in").click();
      await expect(zoomText).toHaveText(text);
    }
    expect(await barLeft()).toBe(300);
    for (const text of ["20x", "13x", "9x", "6x", "4x", "3x", "2x", "1x", "1x", "1x", "1x"]) {
      await page.getByTestId("timeline-zoom-out").click();
      await expect(zoomText).toHaveText(text);
    }
    expect(await barLeft()).toBe(5);
  });
});

test("loading: keys act before the page is ready; failures of the video load are told", async ({
  page,
  devserver,
  consoleLines,
}) => {
  await seed(devserver, THREE_CLIPS);

  // Until the video row and its URL are there, the page loads; S already marks (at 0).
  const video = await holdCalls(page, ({ query }) => query === SELECT_VIDEO);
  await page.goto(`${devserver.url}videos/v1/analysis`);
  await expect(page.getByText("Loading video...")).toBeVisible();
  await expect(page.getByTestId("video-title")).toHaveText("Video Analizi");
  await expect.poll(video.held).toBe(1);
  await page.keyboard.press("s");
  video.release();
  await expect(page.getByTestId("video-title")).toHaveText("Final vs Rivals");
  await expect(marks(page)).toHaveText("START: 0:00.00 | END: -");
  await page.unrouteAll();

  // No such video: the page keeps loading and says nothing.
  await page.goto(`${devserver.url}videos/nope/analysis`);
  await page.waitForLoadState("networkidle");
  await expect(page.getByText("Loading video...")).toBeVisible();
  await expect(page.getByTestId("video-title")).toHaveText("Video Analizi");
  expect(await messages(devserver)).toEqual([]);

  // A bookmark that cannot be resolved: two messages, and the page stays loading. (The two
  // message boxes are not waited for, so they may reach the devserver in either order.)
  await failCalls(page, "resolve_security_bookmark", "bookmark is stale", { times: 1 });
  await page.goto(`${devserver.url}videos/v1/analysis`);
  await expect
    .poll(async () => (await messages(devserver)).sort())
    .toEqual([
      "This video permission could not be restored. Please delete and add the video again from Video Library.",
      "Video could not be loaded.",
    ]);
  await expect(page.getByText("Loading video...")).toBeVisible();
  await expect(page.getByTestId("video-title")).toHaveText("Final vs Rivals");
  expect(consoleLines.some((line) => line.startsWith("Bookmark çözülemedi: "))).toBe(true);
  expect(consoleLines.some((line) => line.startsWith("Video load error: "))).toBe(true);
});

test("screenshot with a few clips", async ({ page, devserver }) => {
  await open(devserver, page, [
    ...THREE_CLIPS,
    { id: "a3", type: 1, start: 21.4, end: 26, note: "Overlap on the left wing, cross cut out" },
    { id: "s1", type: 3, start: 30.2, end: 33.9, note: "Corner, near post" },
  ]);
  await page.locator('[data-testid="timeline-bar"][data-clip-id="a3"]').click();
  await expect.poll(() => playerTime(page)).toBeCloseTo(21.4, 1);
  await page.getByTitle("START (S)").click();
  await card(page, "a1").getByRole("button", { name: "Edit clip" }).click();
  await expect(page.getByTestId("clip-column")).toHaveJSProperty("scrollTop", 0);
  await screenshot(page, "analysis.png");
});
