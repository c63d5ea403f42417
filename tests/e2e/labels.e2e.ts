// Labels in Chromium against the real core: the tables in an older database, the labels
// section of the clip types page, labelling clips on the analysis page by click and key, the
// label filter and the summary table of the playback page with its CSV, and labels in the
// export's subtitles.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { ORIGINAL_TABLE_STATEMENTS, SCHEMA_STATEMENTS } from "../../ui/data/schema";
import { messages, screenshot, shownDialogs } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import { card, openPlayback, seedProject, shownIds } from "./playbackProject";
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

// Label groups and labels as rows: [group id, name, several, [label id, name, key][]].
type GroupSeed = [string, string, boolean, [string, string, string | null][]];

const SIDE_OUTCOME: GroupSeed[] = [
  [
    "side",
    "Side",
    false,
    [
      ["left", "Left", "1"],
      ["right", "Right", "2"],
    ],
  ],
  [
    "outcome",
    "Outcome",
    false,
    [
      ["goal", "Goal", "g"],
      ["shot", "Shot", null],
    ],
  ],
];

async function addLabels(db: Sql, groups: GroupSeed[]): Promise<void> {
  for (const [i, [id, name, several, labels]] of groups.entries()) {
    await db.execute(
      "INSERT INTO label_groups (id, name, sort_order, color, allow_several, created_at) VALUES ($1, $2, $3, NULL, $4, datetime('now'))",
      [id, name, i + 1, several ? 1 : 0],
    );
    for (const [j, [labelId, labelName, key]] of labels.entries()) {
      await db.execute(
        "INSERT INTO labels (id, group_id, name, sort_order, hotkey, created_at) VALUES ($1, $2, $3, $4, $5, datetime('now'))",
        [labelId, id, labelName, j + 1, key],
      );
    }
  }
}

async function putLabels(db: Sql, clipLabels: Record<string, string[]>): Promise<void> {
  for (const [clipId, labels] of Object.entries(clipLabels)) {
    for (const label of labels) {
      await db.execute("INSERT INTO clip_labels (clip_id, label_id) VALUES ($1, $2)", [
        clipId,
        label,
      ]);
    }
  }
}

// "clip:label" for every row, sorted.
async function clipLabels(db: Sql): Promise<string[]> {
  const rows = await db.select<{ clip_id: string; label_id: string }>(
    "SELECT clip_id, label_id FROM clip_labels ORDER BY clip_id, label_id",
  );
  return rows.map((r) => `${r.clip_id}:${r.label_id}`);
}

// Each table's columns and rows.
async function dumpTables(db: Sql): Promise<Record<string, unknown>> {
  const tables = await db.select<{ name: string }>(
    "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
  );
  const dump: Record<string, unknown> = {};
  for (const { name } of tables) {
    dump[name] = {
      columns: await db.select("SELECT * FROM pragma_table_info($1)", [name]),
      rows: await db.select(`SELECT * FROM ${name} ORDER BY 1`),
    };
  }
  return dump;
}

test("a database of the previous release gains the label tables, its data intact", async ({
  page,
  devserver,
}) => {
  // The previous release: the seven tables and the clip type codes, with rows in each.
  const db = await sql(devserver);
  for (const statement of SCHEMA_STATEMENTS.slice(0, ORIGINAL_TABLE_STATEMENTS.length + 1)) {
    await db.execute(statement);
  }
  await addProject(db, { id: "p1", name: "Spring Cup" });
  await addVideos(db, [{ id: "v1", name: "Final", path: "/media/final.mp4" }]);
  await link(db, "p1", "v1");
  await addClipTypes(db, [{ id: 1, name: "Attack", sort_order: 1 }]);
  await addClip(db, { id: "c1", video_id: "v1", clip_type_id: 1, start: 3, end: 9, note: "Go" });
  await db.execute(
    "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color) VALUES (1, 'a', 'window', 5, 8, NULL)",
  );
  await db.execute(
    "INSERT INTO project_playlists (id, project_id, name, created_at) VALUES ('pl', 'p1', 'Best', '2024-05-01T10:00:00.000Z')",
  );
  await db.execute(
    "INSERT INTO project_playlist_items (id, playlist_id, clip_id, sort_order) VALUES ('pi', 'pl', 'c1', 0)",
  );
  const before = await dumpTables(db);

  await page.goto(devserver.url);
  await expect(page.getByText("Spring Cup")).toBeVisible();
  await expect.poll(async () => Object.keys(await dumpTables(db)).length).toBe(12);
  const { label_groups, labels, clip_labels, clip_drawings, ...rest } = await dumpTables(db);
  expect(rest).toEqual(before);
  for (const added of [label_groups, labels, clip_labels, clip_drawings]) {
    expect((added as { rows: unknown[] }).rows).toEqual([]);
  }
  // The clip types page opens with an empty labels section.
  await page.goto(`${devserver.url}clip-types`);
  await expect(page.getByTestId("labels-section")).toContainText("No label groups yet");
});

const group = (page: Page, name: string) =>
  page.locator(`[data-testid="label-group"][data-group-name="${name}"]`);
const labelRow = (page: Page, groupName: string, name: string) =>
  group(page, groupName).locator(`[data-testid="label-row"][data-label-name="${name}"]`);

// Adds through the section's fields; with `done`, waits until the field is emptied again (the
// add went through).
async function addGroupByHand(page: Page, name: string, done = false) {
  const field = page.getByLabel("New group name");
  await field.fill(name);
  await page.getByRole("button", { name: "Add Group" }).click();
  if (done) await expect(field).toHaveValue("");
}

async function addLabelByHand(page: Page, groupName: string, name: string, key = "", done = false) {
  const g = group(page, groupName);
  const field = g.getByLabel("New label name");
  await field.fill(name);
  await g.getByLabel("New label key").fill(key);
  await g.getByRole("button", { name: "Add Label" }).click();
  if (done) await expect(field).toHaveValue("");
}

test.describe("the labels section", () => {
  test("makes, renames, reorders groups and labels; empty, taken and fixed names and keys are refused", async ({
    page,
    devserver,
  }) => {
    const db = await createTables(devserver);
    await addClipTypes(db, [{ id: 1, name: "Attack", sort_order: 1 }]);
    await db.execute(
      "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color) VALUES (1, 'a', 'window', 5, 5, NULL)",
    );
    await page.goto(`${devserver.url}clip-types`);
    await expect(page.getByTestId("labels-section")).toBeVisible();

    await addGroupByHand(page, "  Side ", true);
    await expect(group(page, "Side")).toBeVisible();
    await addGroupByHand(page, "Outcome", true);
    await expect(group(page, "Outcome")).toBeVisible();
    await addLabelByHand(page, "Side", "Left", "1", true);
    await addLabelByHand(page, "Side", "Right", "2", true);
    await addLabelByHand(page, "Outcome", "Goal", "G", true);
    await expect(labelRow(page, "Outcome", "Goal").getByTestId("label-key")).toHaveText("G");

    const shown: string[] = [];
    const refused = async (step: () => Promise<void>, message: string) => {
      await step();
      shown.push(message);
      await expect.poll(() => messages(devserver)).toEqual(shown);
    };
    await refused(() => addGroupByHand(page, "   "), "Group name is required.");
    await refused(
      () => addGroupByHand(page, "Side"),
      "Failed to add label group. Name might already exist.",
    );
    await refused(() => addLabelByHand(page, "Outcome", " ", ""), "Label name is required.");
    await refused(
      () => addLabelByHand(page, "Outcome", "Shot", "a"),
      'The key A is already taken by "Attack".',
    );
    await refused(
      () => addLabelByHand(page, "Outcome", "Shot", "1"),
      'The key 1 is already taken by "Side: Left".',
    );
    await refused(
      () => addLabelByHand(page, "Outcome", "Shot", "s"),
      "The key S is already used by the player or tagging shortcuts.",
    );
    await refused(
      () => addLabelByHand(page, "Side", "Left", ""),
      "Failed to add label. Name might already exist in this group.",
    );
    // The same name in another group is fine.
    await addLabelByHand(page, "Outcome", "Left", "", true);
    await expect(labelRow(page, "Outcome", "Left")).toBeVisible();

    // The clip types' row editor refuses a label's key too.
    await page.locator(".tv-clip-table tbody tr").getByTitle("Edit").click();
    await page.locator(".tv-clip-table").getByLabel("Key").fill("g");
    await page.locator(".tv-clip-table").getByRole("button", { name: "Save" }).click();
    shown.push('The key G is already taken by "Outcome: Goal".');
    await expect.poll(() => messages(devserver)).toEqual(shown);
    await page.locator(".tv-clip-table").getByRole("button", { name: "Cancel" }).click();

    // Rename a label (its key kept), a group with a colour and several labels per clip.
    await labelRow(page, "Side", "Right").getByTitle("Edit label").click();
    await group(page, "Side").getByLabel("Label name", { exact: true }).fill("Right wing");
    await group(page, "Side").getByRole("button", { name: "Save" }).click();
    await expect(labelRow(page, "Side", "Right wing").getByTestId("label-key")).toHaveText("2");
    await group(page, "Outcome").getByTitle("Edit group").click();
    await page.getByLabel("Group name", { exact: true }).fill("Result");
    await page.getByLabel("Group colour").selectOption({ label: "Green" });
    await page.getByLabel("Several per clip").check();
    await page.getByRole("button", { name: "Save" }).click();
    await expect(group(page, "Result")).toContainText("several per clip");

    // Reorder: Right wing up, Result before Side.
    await labelRow(page, "Side", "Right wing").getByTitle("Move up").click();
    await expect(group(page, "Side").getByTestId("label-row")).toHaveText([/Right wing/, /Left/]);
    await group(page, "Result").getByTitle("Move up").first().click();
    await expect(page.getByTestId("label-group").first()).toHaveAttribute(
      "data-group-name",
      "Result",
    );
    expect(
      await db.select(
        "SELECT g.name AS g, g.color, g.allow_several, l.name AS l, l.hotkey FROM labels l JOIN label_groups g ON g.id = l.group_id ORDER BY g.sort_order, l.sort_order",
      ),
    ).toEqual([
      { g: "Result", color: "#22C55E", allow_several: 1, l: "Goal", hotkey: "g" },
      { g: "Result", color: "#22C55E", allow_several: 1, l: "Left", hotkey: null },
      { g: "Side", color: null, allow_several: 0, l: "Right wing", hotkey: "2" },
      { g: "Side", color: null, allow_several: 0, l: "Left", hotkey: "1" },
    ]);
    await screenshot(page, "labels-section.png");
  });

  test("deleting a label or group used by clips asks with the count and takes it off them", async ({
    page,
    devserver,
  }) => {
    const db = await createTables(devserver);
    await addVideos(db, [{ id: "v1", name: "Final" }]);
    await addClipTypes(db, [{ id: 1, name: "Attack", sort_order: 1 }]);
    for (const id of ["c1", "c2", "c3"]) await addClip(db, { id, video_id: "v1" });
    await addLabels(db, SIDE_OUTCOME);
    await putLabels(db, { c1: ["left", "goal"], c2: ["left"], c3: ["right", "shot"] });
    // A row of a clip that is gone does not count.
    await putLabels(db, { gone: ["left"] });
    await page.goto(`${devserver.url}clip-types`);

    await devserver.queueDialogAnswers("No");
    await labelRow(page, "Side", "Left").getByTitle("Delete label").click();
    const question = {
      kind: "message",
      title: "Delete Label",
      message:
        'Are you sure you want to delete the label "Left"?\n2 clips carry it; it will be removed from them.',
      messageKind: "warning",
      buttons: "YesNo",
    };
    await expect.poll(() => shownDialogs(devserver)).toEqual([question]);
    expect(await clipLabels(db)).toHaveLength(6);

    await devserver.queueDialogAnswers("Yes");
    await labelRow(page, "Side", "Left").getByTitle("Delete label").click();
    await expect(labelRow(page, "Side", "Left")).toHaveCount(0);
    expect(await clipLabels(db)).toEqual(["c1:goal", "c3:right", "c3:shot"]);

    await devserver.queueDialogAnswers("Yes");
    await group(page, "Outcome").getByTitle("Delete group").click();
    await expect(group(page, "Outcome")).toHaveCount(0);
    expect((await messages(devserver)).at(-1)).toBe(
      'Are you sure you want to delete the group "Outcome" and its 2 labels?\n2 clips carry them; they will be removed from those clips.',
    );
    expect(await clipLabels(db)).toEqual(["c3:right"]);
    expect(await db.select("SELECT id FROM labels ORDER BY id")).toEqual([{ id: "right" }]);
  });
});

test.describe("the analysis page", () => {
  test("labels the newest clip by click and by key, one per group, and filters by label", async ({
    page,
    devserver,
  }) => {
    const path = makeVideo(devserver.tmpDir, "labels.mp4", { seconds: 30, size: "320x180" });
    const db = await createTables(devserver);
    await addClipTypes(db, [
      { id: 1, name: "Attack", sort_order: 1 },
      { id: 2, name: "Defence", sort_order: 2 },
    ]);
    // Attack tags with the key A: a window of 2 s either side.
    await db.execute(
      "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color) VALUES (1, 'a', 'window', 2, 2, NULL)",
    );
    await addVideos(db, [{ id: "v1", name: "Final", path }]);
    await addClip(db, { id: "old", video_id: "v1", clip_type_id: 2, start: 20, end: 22 });
    await addLabels(db, SIDE_OUTCOME);
    await page.goto(`${devserver.url}videos/v1/analysis`);
    const player = page.getByTestId("player");
    await expect
      .poll(() => player.evaluate((v: HTMLVideoElement) => v.duration || 0), { timeout: 20_000 })
      .toBeGreaterThan(29);
    const panel = page.getByTestId("label-panel");
    // The video's newest clip until another is stored or chosen.
    await expect(page.getByTestId("label-target")).toContainText("Labels for Defence 00:20–00:22");

    const moveTo = (s: number) =>
      player.evaluate(async (v: HTMLVideoElement, at) => {
        v.pause();
        const seeked = new Promise((r) => v.addEventListener("seeked", r, { once: true }));
        v.currentTime = at;
        await seeked;
      }, s);

    // A clip typed by its code key, then labelled by key: two presses.
    await moveTo(10);
    await page.keyboard.press("a");
    await expect(page.getByTestId("label-target")).toContainText("Labels for Attack 00:08–00:12");
    await page.keyboard.press("1");
    await expect.poll(() => db.select("SELECT COUNT(*) AS n FROM clips")).toEqual([{ n: 2 }]);
    const [{ id: first }] = await db.select<{ id: string }>(
      "SELECT id FROM clips WHERE clip_type_id = 1",
    );
    await expect.poll(() => clipLabels(db)).toEqual([`${first}:left`]);
    // Another label of the same group takes its place; another group's goes beside it.
    await page.keyboard.press("2");
    await panel.getByRole("button", { name: /^Goal/ }).click();
    await expect.poll(() => clipLabels(db)).toEqual([`${first}:goal`, `${first}:right`]);
    await expect(panel.getByRole("button", { name: /^Right/ })).toHaveAttribute(
      "aria-pressed",
      "true",
    );
    // A press of a label the clip carries takes it off; the next puts it back.
    await page.keyboard.press("g");
    await expect.poll(() => clipLabels(db)).toEqual([`${first}:right`]);
    await page.keyboard.press("g");

    // A clip saved with START, END and Ctrl+S becomes the one the panel acts on.
    await moveTo(4);
    await page.keyboard.press("s");
    await moveTo(6);
    await page.keyboard.press("e");
    await page.keyboard.press("Control+s");
    await expect(page.getByTestId("label-target")).toContainText("Labels for Attack 00:04–00:06");
    const [{ id: second }] = await db.select<{ id: string }>(
      "SELECT id FROM clips WHERE start = 4",
    );
    await page.keyboard.press("1");
    await expect
      .poll(() => clipLabels(db))
      .toEqual([`${first}:goal`, `${first}:right`, `${second}:left`].sort());

    // Typing in the note field labels nothing.
    await page.getByTestId("note-field").fill("");
    await page.getByTestId("note-field").press("2");
    expect(await clipLabels(db)).toHaveLength(3);
    await page.getByTestId("note-field").blur();

    // The cards show their labels; the filter narrows by them.
    await expect(page.locator(`[data-clip-id="${first}"] [data-testid="clip-label"]`)).toHaveText([
      "Right",
      "Goal",
    ]);
    await page.getByTestId("filter-button").click();
    const ticks = page.getByTestId("label-ticks");
    await ticks.getByLabel("Goal").check();
    await expect(page.getByTestId("clip-card")).toHaveCount(1);
    await expect(page.getByTestId("label-filter-text")).toHaveText("Labels: Goal");
    await ticks.getByLabel("Left").check();
    await expect(page.getByTestId("clip-card")).toHaveCount(0);
    await ticks.getByLabel("Right").check();
    await expect(page.getByTestId("clip-card")).toHaveCount(1);
    await ticks.getByRole("button", { name: "Any label" }).click();
    await expect(page.getByTestId("clip-card")).toHaveCount(3);
    await screenshot(page, "labels-analysis.png");

    // The edit form changes the labels with the clip, on Save only.
    await page.locator(`[data-clip-id="old"]`).getByRole("button", { name: "Edit clip" }).click();
    const form = page.getByTestId("edit-form");
    await form.getByRole("button", { name: "Shot" }).click();
    await form.getByRole("button", { name: "Left" }).click();
    expect(await clipLabels(db)).toHaveLength(3);
    await form.getByRole("button", { name: "Save" }).click();
    await expect(form).toHaveCount(0);
    await expect.poll(() => clipLabels(db)).toContain("old:shot");
    expect(await clipLabels(db)).toContain("old:left");

    // Deleting a clip takes its labels along.
    await devserver.queueDialogAnswers("Yes");
    await page.locator(`[data-clip-id="old"]`).getByRole("button", { name: "Delete clip" }).click();
    await expect
      .poll(() => clipLabels(db))
      .toEqual([`${first}:goal`, `${first}:right`, `${second}:left`].sort());
  });
});

test.describe("the clip the label panel acts on", () => {
  test("is the newest stored when the video opens, then the card or bar last chosen or the clip just stored", async ({
    page,
    devserver,
  }) => {
    const path = makeVideo(devserver.tmpDir, "chosen.mp4", { seconds: 30, size: "320x180" });
    const db = await createTables(devserver);
    await addClipTypes(db, [
      { id: 1, name: "Attack", sort_order: 1 },
      { id: 2, name: "Defence", sort_order: 2 },
    ]);
    await db.execute(
      "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color) VALUES (1, 'a', 'window', 2, 2, NULL)",
    );
    await addVideos(db, [
      { id: "v1", name: "Final", path },
      { id: "v2", name: "Semi", path },
    ]);
    // Stored on earlier visits: "late" after "early".
    await db.execute(
      "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ('early', 'v1', 1, 5, 7, '', '2024-05-01 10:00:00'), ('late', 'v1', 2, 20, 22, '', '2024-05-02 09:00:00')",
    );
    await addLabels(db, SIDE_OUTCOME);

    // A video without clips has nothing to label yet.
    await page.goto(`${devserver.url}videos/v2/analysis`);
    const target = page.getByTestId("label-target");
    await expect(target).toHaveText("Labels: no clip stored yet");
    await page.keyboard.press("1");
    await expect(page.getByTestId("label-status")).toHaveText(
      "Store a clip first: a label goes on the newest clip of this visit.",
    );

    await page.goto(`${devserver.url}videos/v1/analysis`);
    const player = page.getByTestId("player");
    await expect
      .poll(() => player.evaluate((v: HTMLVideoElement) => v.duration || 0), { timeout: 20_000 })
      .toBeGreaterThan(29);
    const cardOf = (id: string) => page.locator(`[data-testid="clip-card"][data-clip-id="${id}"]`);
    await expect(target).toContainText("Labels for Defence 00:20–00:22");
    await expect(cardOf("late")).toHaveAttribute("aria-current", "true");
    await page.keyboard.press("1");
    await expect.poll(() => clipLabels(db)).toEqual(["late:left"]);

    // A click on a card chooses it.
    await cardOf("early").getByText("Attack").click();
    await expect(target).toContainText("Labels for Attack 00:05–00:07");
    await expect(cardOf("early")).toHaveAttribute("aria-current", "true");
    await expect(cardOf("late")).not.toHaveAttribute("aria-current", "true");
    await page.keyboard.press("2");
    await expect.poll(() => clipLabels(db)).toEqual(["early:right", "late:left"]);

    // So does a click on its bar in the timeline.
    await page.locator('[data-testid="timeline-bar"][data-clip-id="late"]').click();
    await expect(target).toContainText("Labels for Defence 00:20–00:22");
    await page.keyboard.press("g");
    await expect.poll(() => clipLabels(db)).toEqual(["early:right", "late:goal", "late:left"]);
    await screenshot(page, "labels-chosen-clip.png");

    // A clip just stored is the one.
    await player.evaluate(async (v: HTMLVideoElement) => {
      v.pause();
      const seeked = new Promise((r) => v.addEventListener("seeked", r, { once: true }));
      v.currentTime = 12;
      await seeked;
    });
    await page.keyboard.press("a");
    await expect(target).toContainText("Labels for Attack 00:10–00:14");
    await expect.poll(() => db.select("SELECT COUNT(*) AS n FROM clips")).toEqual([{ n: 3 }]);
    const [{ id: made }] = await db.select<{ id: string }>("SELECT id FROM clips WHERE start = 10");
    await page.keyboard.press("1");
    await expect
      .poll(() => clipLabels(db))
      .toEqual(["early:right", "late:goal", "late:left", `${made}:left`].sort());

    // Deleted, it gives way to the clip chosen before it.
    await devserver.queueDialogAnswers("Yes");
    await cardOf(made).getByRole("button", { name: "Delete clip" }).click();
    await expect(cardOf(made)).toHaveCount(0);
    await expect(target).toContainText("Labels for Defence 00:20–00:22");
  });
});

test.describe("the playback page", () => {
  // Loaded order: c1 c2 c3 c4 c5 (Attack) d1 (Defence).
  const LABELLED = {
    c1: ["left", "goal"],
    c2: ["left", "shot"],
    c3: ["right", "goal"],
    c4: ["left", "goal"],
    d1: ["left"],
  };

  async function open(page: Page, devserver: Devserver) {
    const seeded = await seedProject(devserver);
    await addLabels(seeded.db, SIDE_OUTCOME);
    await putLabels(seeded.db, LABELLED);
    await openPlayback(page, devserver);
    await expect(card(page, "c1").getByTestId("clip-label")).toHaveText(["Left", "Goal"]);
    return seeded;
  }

  test("filters by labels, sums them up, and a cell click shows exactly its clips", async ({
    page,
    devserver,
  }) => {
    await open(page, devserver);
    await page.getByRole("button", { name: /^Filter:/ }).click();
    const ticks = page.getByTestId("label-ticks");
    await ticks.getByLabel("Left").check();
    expect(await shownIds(page)).toEqual(["c1", "c2", "c4", "d1"]);
    await ticks.getByLabel("Goal").check();
    expect(await shownIds(page)).toEqual(["c1", "c4"]);
    await expect(page.getByRole("button", { name: /^Play All/ })).toHaveText("Play All (2)");
    await ticks.getByRole("button", { name: "Any label" }).click();
    await page.getByRole("button", { name: /^Filter:/ }).click();

    await page.getByTestId("summary-toggle").click();
    const summary = page.getByTestId("summary");
    await expect(summary.locator("thead th")).toHaveText(["Clip type", "Left", "Right", "Total"]);
    // Each cell as "count length".
    const rows = () =>
      summary.locator("tbody tr").evaluateAll((trs) =>
        trs.map((tr) =>
          [...tr.children].map((c) => {
            const spans = [...c.querySelectorAll("span")].map((s) => s.textContent);
            return spans.length > 0 ? spans.join(" ") : (c.textContent ?? "");
          }),
        ),
      );
    // Attack × Left: c1, c2, c4 (0.8 + 1.0 + 0.8 s); the total: all five Attack clips (4 s).
    const counts = [
      ["Attack", "3 0:03", "1 0:01", "5 0:04"],
      ["Defence", "1 0:01", "0 0:00", "1 0:01"],
    ];
    expect(await rows()).toEqual(counts);
    await screenshot(page, "labels-summary.png");

    // Attack × Left: exactly those clips, and the filter controls say so.
    const cell = (row: number, column: number) =>
      summary.locator("tbody tr").nth(row).getByTestId("summary-cell").nth(column);
    await cell(0, 0).click();
    // c2 came back last when the label ticks were cleared above.
    expect(await shownIds(page)).toEqual(["c1", "c4", "c2"]);
    await expect(page.getByRole("button", { name: /^Filter:/ })).toHaveText(/1 selected/);
    await expect(page.getByTestId("label-filter-text")).toHaveText("Labels: Left");
    await expect(cell(0, 0)).toHaveAttribute("aria-pressed", "true");
    // The table still counts what was shown before the click.
    expect(await rows()).toEqual(counts);
    // Other columns give up the cell's filter; with outcome as the columns: Attack × Goal.
    await summary.getByLabel("Summary group").selectOption({ label: "Outcome" });
    await cell(0, 0).click();
    expect(await shownIds(page)).toEqual(["c1", "c4", "c3"]);
    // A second click clears it: everything again.
    await cell(0, 0).click();
    expect([...(await shownIds(page))].sort()).toEqual(["c1", "c2", "c3", "c4", "c5", "d1"]);
    await expect(page.getByRole("button", { name: /^Filter:/ })).toHaveText(/All Clip Types/);
    await expect(page.getByTestId("label-filter-text")).toHaveCount(0);
    // The Total column filters by type alone.
    await cell(1, 2).click();
    expect(await shownIds(page)).toEqual(["d1"]);
    await expect(page.getByRole("button", { name: /^Play All/ })).toHaveText("Play All (1)");
  });

  test("exports the summary as CSV and the labels as subtitles", async ({ page, devserver }) => {
    await open(page, devserver);
    await page.getByTestId("summary-toggle").click();
    const target = join(devserver.tmpDir, "summary.csv");
    await devserver.queueDialogAnswers(target);
    await page.getByRole("button", { name: "Export CSV of the summary", exact: true }).click();
    await expect.poll(() => messages(devserver)).toEqual(["Summary saved."]);
    expect(readFileSync(target, "utf8")).toBe(
      [
        "Clip type / Side,Left clips,Left seconds,Right clips,Right seconds,Total clips,Total seconds",
        "Attack,3,2.6,1,0.8,5,4",
        "Defence,1,0.7,0,0,1,0.7",
        "",
      ].join("\r\n"),
    );
    const asked = (await devserver.shownDialogs()).find((d) => d.kind === "save");
    expect(asked?.options).toMatchObject({ title: "Save Summary", defaultPath: "summary.csv" });

    // The export with subtitles: a clip's note, then its labels; labels alone without a note.
    let sent: { clips: { note: string }[]; includeNotes: boolean } | null = null;
    await page.route("**/ipc", async (route) => {
      const call = route.request().postDataJSON() as { cmd: string; args: typeof sent };
      if (call.cmd !== "export_highlight") return route.fallback();
      sent = call.args;
      await route.fulfill({ json: { ok: true, value: "Exported." } });
    });
    await page.getByLabel("Subtitles").check();
    await devserver.queueDialogAnswers(join(devserver.tmpDir, "out.mp4"));
    await page.getByRole("button", { name: "Export MP4" }).click();
    await expect.poll(() => sent !== null).toBe(true);
    expect(sent?.clips.map((c) => c.note)).toEqual([
      "Early press · Left · Goal",
      "Blue counter · Left · Shot",
      "Right · Goal",
      "Left · Goal",
      "",
      "Block · Left",
    ]);
  });
});
