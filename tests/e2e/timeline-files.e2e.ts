// Timeline files in Chromium against the real core: the reader and writer in the web view's
// own XML parser, export from one video and import onto another through the pages, the
// import's preview, CSV, and the file commands that reach only the files a dialog answered.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { ORIGINAL_TABLE_STATEMENTS } from "../../ui/data/schema";
import type { ExchangeTimeline } from "../../ui/exchange/timeline";
import type { ReadResult } from "../../ui/exchange/xmlReader";
import { messages, playerLoaded, screenshot } from "./calls";
import { exchangeBundle } from "./exchangeBundle";
import { expect, test } from "./fixtures";
import { openPlayback, PROJECT, seedProject } from "./playbackProject";
import { addVideos, createTables, makeVideo, sql } from "./seed";

const FIXTURES = join(__dirname, "../fixtures/timelines");
const fixture = (name: string) => readFileSync(join(FIXTURES, name), "utf8");

// Calls the core from the page, as the page's own code does; answers the value or the error.
async function fromPage(page: Page, cmd: string, args: Record<string, unknown>) {
  return page.evaluate(
    async ([cmd, args]) => {
      try {
        return { value: await window.__TIVRA_IPC__?.(cmd as string, args as object) };
      } catch (error) {
        return { error: String((error as Error)?.message ?? error) };
      }
    },
    [cmd, args] as const,
  );
}

declare const TivraExchange: {
  readTimelineXml(text: string): ReadResult;
  writeTimelineXml(timeline: ExchangeTimeline): string;
};

test.describe("in the web view's XML parser", () => {
  let bundle: string;
  let page: Page;
  test.beforeAll(async ({ browser }) => {
    bundle = await exchangeBundle();
    page = await browser.newPage();
    await page.evaluate(bundle);
  });
  test.afterAll(async () => {
    await page.close();
  });
  const read = (text: string) => page.evaluate((t) => TivraExchange.readTimelineXml(t), text);

  test("tricky names, notes, labels and times come back as written", async () => {
    const names = [`Tom & "Jerry"`, "<script>x</script>", "Ataque ⚽", "هجوم مرتد", "a'b]]>c"];
    const notes = ["line one\nline two", "🎯 top corner 🥅", "נגיחה לרשת", "tab\there & there", ""];
    const times = [
      [0, 0.001],
      [1.002, 3599.999],
      [12345.678, 12346.5],
      [0.5, 0.501],
      [59.999, 60],
    ];
    const timeline: ExchangeTimeline = {
      instances: names.map((code, i) => ({
        code,
        start: times[i][0],
        end: times[i][1],
        note: notes[i],
        labels: [
          { group: "Outcome", text: names[(i + 1) % names.length] },
          { group: null, text: `label ${i}` },
        ],
      })),
      rows: names.map((code, i) => ({ code, sortOrder: i + 1, color: i % 2 ? "#3B82F6" : null })),
    };
    const xml = await page.evaluate((t) => TivraExchange.writeTimelineXml(t), timeline);
    const result = await read(xml);
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(result.timeline.skipped).toEqual([]);
    expect(result.timeline.instances).toEqual(
      // A note left empty becomes the texts of the labels without a group.
      timeline.instances.map((instance, i) => ({
        ...instance,
        id: String(i + 1),
        note: instance.note || `label ${i}`,
      })),
    );
    expect(result.timeline.rows).toEqual(timeline.rows);

    // Characters XML 1.0 forbids are dropped; the file stays readable.
    const control = await page.evaluate((t) => TivraExchange.writeTimelineXml(t), {
      instances: [{ code: "A\u0001", start: 1, end: 2, note: "bell\u0007 \uD800end", labels: [] }],
      rows: [],
    });
    const back = await read(control);
    expect(back.ok && back.timeline.instances.map((i) => [i.code, i.note])).toEqual([
      ["A", "bell end"],
    ]);
  });

  test("hand-written files: grouped and ungrouped labels, missing rows, a BOM and CR LF lines", async () => {
    const match = await read(fixture("coded-match.xml"));
    expect(match.ok).toBe(true);
    if (!match.ok) return;
    expect(
      match.timeline.instances.map(({ id, code, start, end, note }) => [
        id,
        code,
        start,
        end,
        note,
      ]),
    ).toEqual([
      ["1", "Attack", 2.84, 8.84, "great run on the left"],
      ["2", "Corner", 10.5, 14.25, "near post, header"],
      ["3", "Attack", 20, 26.001, ""],
    ]);
    expect(match.timeline.instances[0].labels).toEqual([
      { group: "Outcome", text: "Goal" },
      { group: null, text: "counter" },
    ]);
    expect(match.timeline.rows).toEqual([
      { code: "Attack", sortOrder: 1, color: "#FF0000" },
      { code: "Corner", sortOrder: 2, color: "#0080FF" },
    ]);

    const windows = `\uFEFF${fixture("coded-match.xml").replaceAll("\n", "\r\n")}`;
    expect(await read(windows)).toEqual(match);

    const noRows = await read(fixture("no-rows.xml"));
    expect(noRows.ok && noRows.timeline.rows).toEqual([]);
    expect(noRows.ok && noRows.timeline.instances.map((i) => i.note)).toEqual(["high line", ""]);
  });

  test("bad files are refused as a whole, bad instances skipped with the reason", async () => {
    for (const name of ["billion-laughs.xml", "external-entity.xml"]) {
      expect(await read(fixture(name)), name).toEqual({
        ok: false,
        message:
          "The file declares a document type (<!DOCTYPE>), which timeline files never do; it was not read, to keep its entities from expanding or reaching other files.",
      });
    }
    expect(await read(fixture("not-xml.csv"))).toEqual({
      ok: false,
      message: "The file is not well-formed XML, so no clip was read from it.",
    });
    expect(await read("<file><ALL_INSTANCES><instance></file>")).toEqual({
      ok: false,
      message: "The file is not well-formed XML, so no clip was read from it.",
    });
    expect(await read(fixture("other-shape.xml"))).toEqual({
      ok: false,
      message:
        "The file is XML, but not a timeline: it needs a <file> element holding <ALL_INSTANCES>.",
    });
    expect(await read(" \r\n")).toEqual({ ok: false, message: "The file is empty." });

    const bad = await read(fixture("bad-values.xml"));
    expect(bad.ok && bad.timeline.skipped).toEqual([
      { id: "1", reason: 'its start "1,5" is not a number' },
      { id: "2", reason: "a time is negative" },
      { id: "3", reason: 'its start "NaN" is not a number' },
      { id: "4", reason: "its end is not after its start" },
      { id: "5", reason: "it has no code" },
      { id: "7", reason: "it has no start time" },
    ]);
    expect(bad.ok && bad.timeline.instances.map((i) => i.id)).toEqual(["6", "8"]);
  });

  test("more than 100,000 instances are refused", async () => {
    const many = `<file><ALL_INSTANCES>${"<instance/>".repeat(100_001)}</ALL_INSTANCES></file>`;
    expect(await read(many)).toEqual({
      ok: false,
      message: "The file holds more than 100,000 instances; it was not read.",
    });
  });
});

test("only files a dialog answered can be read or written, and a write replaces the file", async ({
  page,
  devserver,
}) => {
  const picked = join(devserver.tmpDir, "picked.xml");
  const secret = join(devserver.tmpDir, "secret.txt");
  writeFileSync(picked, "<file>🎯</file>");
  writeFileSync(secret, "keep out");

  expect(await fromPage(page, "read_text_file", { path: secret })).toEqual({
    error: `This file was not chosen in an open dialog: ${secret}`,
  });

  await devserver.queueDialogAnswers(picked);
  expect(await fromPage(page, "plugin:dialog|open", { options: {} })).toEqual({ value: picked });
  expect(await fromPage(page, "read_text_file", { path: picked })).toEqual({
    value: "<file>🎯</file>",
  });
  expect(await fromPage(page, "write_text_file", { path: picked, text: "x" })).toEqual({
    error: `This file was not chosen in a save dialog: ${picked}`,
  });

  const target = join(devserver.tmpDir, "export.csv");
  await devserver.queueDialogAnswers(target);
  expect(await fromPage(page, "plugin:dialog|save", { options: {} })).toEqual({ value: target });
  expect(await fromPage(page, "write_text_file", { path: target, text: "a,b\r\n1,2\r\n" })).toEqual(
    { value: null },
  );
  expect(readFileSync(target, "utf8")).toBe("a,b\r\n1,2\r\n");
  expect(await fromPage(page, "write_text_file", { path: secret, text: "x" })).toEqual({
    error: `This file was not chosen in a save dialog: ${secret}`,
  });
  expect(readFileSync(secret, "utf8")).toBe("keep out");
});

interface StoredClip {
  type_name: string;
  start: number;
  end: number;
  note: string;
  color: string | null;
}
const STORED_CLIPS = `SELECT ct.name AS type_name, c.start, c.end, c.note, cc.color
  FROM clips c JOIN clip_types ct ON ct.id = c.clip_type_id
  LEFT JOIN clip_type_codes cc ON cc.clip_type_id = ct.id
  WHERE c.video_id = $1 ORDER BY ct.name, c.start`;

const analysisButton = (page: Page, name: string) =>
  page.getByTestId("exchange-buttons").getByRole("button", { name });

test("a coded video exported from one database is imported onto a colleague's copy", async ({
  page,
  devserver,
}) => {
  const notes: Record<string, string> = {
    c1: 'Press & "win" <it> back 🎯',
    c4: "هجمة مرتدة",
    d1: "Block\nthen clear",
  };
  const { db } = await seedProject(devserver);
  for (const [id, note] of Object.entries(notes)) {
    await db.execute("UPDATE clips SET note = $1 WHERE id = $2", [note, id]);
  }
  await db.execute(
    "INSERT INTO clip_type_codes (clip_type_id, color) VALUES (1, '#EC4899'), (2, '#14B8A6')",
  );
  await db.execute(
    "INSERT INTO label_groups (id, name, sort_order, allow_several, created_at) VALUES ('g', 'Outcome', 1, 0, datetime('now'))",
  );
  await db.execute(
    "INSERT INTO labels (id, group_id, name, sort_order, created_at) VALUES ('l', 'g', 'Goal', 1, datetime('now'))",
  );
  await db.execute("INSERT INTO clip_labels (clip_id, label_id) VALUES ('c1', 'l')");
  const original = await db.select<StoredClip>(STORED_CLIPS, ["A"]);
  expect(original).toHaveLength(3);

  const file = join(devserver.tmpDir, "match a.xml");
  await devserver.queueDialogAnswers(file);
  await page.goto(`${devserver.url}videos/A/analysis`);
  await expect(page.getByTestId("clip-label")).toHaveText(["Goal"]);
  await analysisButton(page, "Export timeline…").click();
  await expect.poll(() => messages(devserver)).toEqual(["Exported 3 clips to 1 file."]);
  const shownSave = (await devserver.shownDialogs()).find((d) => d.kind === "save");
  expect(shownSave?.options).toMatchObject({ defaultPath: "Match A.xml" });
  const xml = readFileSync(file, "utf8");
  expect(xml).toContain("<free_text>Press &amp; &quot;win&quot; &lt;it&gt; back 🎯</free_text>");

  // The colleague's database, made by an earlier release (no table of colours yet): the same
  // video file, no clip types.
  await devserver.reset();
  const theirs = await sql(devserver);
  for (const statement of ORIGINAL_TABLE_STATEMENTS) await theirs.execute(statement);
  const copy = makeVideo(devserver.tmpDir, "their copy.mp4", { seconds: 6 });
  await addVideos(theirs, [{ id: "V2", name: "Their copy", path: copy }]);
  await devserver.queueDialogAnswers(file);
  await page.goto(`${devserver.url}videos/V2/analysis`);
  await analysisButton(page, "Import timeline…").click();
  const preview = page.getByTestId("import-preview");
  await expect(preview.getByTestId("preview-added")).toHaveText(
    "3 clips will be added to this video.",
  );
  await expect(preview.getByTestId("preview-types")).toContainText("New clip types (2):");
  await expect(preview.locator(".ex-types li")).toHaveText(["Attack", "Defence"]);
  // Their database has no labels: the file's label is named, not created.
  await expect(preview.getByTestId("preview-attached")).toHaveText("No label will be attached.");
  await expect(preview.locator(".ex-labels li")).toHaveText([
    "Outcome: Goal — no such label (1 clip)",
  ]);
  await screenshot(page, "timeline-import-preview.png");
  // Nothing is written before the user says so.
  expect(await theirs.select("SELECT id FROM clips")).toEqual([]);
  await page.getByRole("button", { name: "Import 3 clips" }).click();
  await expect(preview).toBeHidden();
  await expect(page.getByTestId("clip-card")).toHaveCount(3);
  expect(await theirs.select<StoredClip>(STORED_CLIPS, ["V2"])).toEqual(original);

  // The same file again: the preview offers to skip what is there already.
  await devserver.queueDialogAnswers(file);
  await analysisButton(page, "Import timeline…").click();
  await expect(preview.getByTestId("preview-duplicates")).toContainText(
    "Skip 3 clips this video already has",
  );
  await expect(preview.getByTestId("preview-added")).toHaveText("Nothing to import.");
  await preview.getByRole("checkbox").uncheck();
  await expect(preview.getByTestId("preview-added")).toHaveText(
    "3 clips will be added to this video.",
  );
  await preview.getByRole("checkbox").check();
  await page.keyboard.press("Escape");
  await expect(preview).toBeHidden();
  expect(await theirs.select("SELECT id FROM clips")).toHaveLength(3);
});

// Each clip's labels as "type start–end group: label", in a stable order.
const LABELLED = `SELECT ct.name || ' ' || c.start || '–' || c.end || ' ' || g.name || ': ' || l.name AS row
  FROM clip_labels cl JOIN clips c ON c.id = cl.clip_id JOIN clip_types ct ON ct.id = c.clip_type_id
  JOIN labels l ON l.id = cl.label_id JOIN label_groups g ON g.id = l.group_id
  WHERE c.video_id = $1 ORDER BY c.start, g.sort_order, l.sort_order`;

test("labels travel with the clips: exported from one video, attached on another where they exist", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver);
  const groups: [string, string, boolean, [string, string][]][] = [
    [
      "outcome",
      "Outcome",
      false,
      [
        ["goal", "Goal"],
        ["shot", 'Shot "on" <target>'],
      ],
    ],
    [
      "tags",
      "Tags & co",
      true,
      [
        ["counter", "counter"],
        ["rtl", "هجمة"],
        ["press", "⚽ press"],
      ],
    ],
  ];
  for (const [i, [id, name, several, labels]] of groups.entries()) {
    await db.execute(
      "INSERT INTO label_groups (id, name, sort_order, allow_several, created_at) VALUES ($1, $2, $3, $4, datetime('now'))",
      [id, name, i + 1, several ? 1 : 0],
    );
    for (const [j, [labelId, labelName]] of labels.entries()) {
      await db.execute(
        "INSERT INTO labels (id, group_id, name, sort_order, created_at) VALUES ($1, $2, $3, $4, datetime('now'))",
        [labelId, id, labelName, j + 1],
      );
    }
  }
  for (const [clip, label] of [
    ["c1", "press"],
    ["c1", "goal"],
    ["c1", "counter"],
    ["c4", "rtl"],
    ["c4", "shot"],
  ]) {
    await db.execute("INSERT INTO clip_labels (clip_id, label_id) VALUES ($1, $2)", [clip, label]);
  }

  const file = join(devserver.tmpDir, "labelled.xml");
  const csvPath = join(devserver.tmpDir, "labelled.csv");
  await devserver.queueDialogAnswers(file);
  await page.goto(`${devserver.url}videos/A/analysis`);
  await expect(page.getByTestId("clip-label")).toHaveCount(5);
  await analysisButton(page, "Export timeline…").click();
  await expect.poll(() => messages(devserver)).toEqual(["Exported 3 clips to 1 file."]);
  const xml = readFileSync(file, "utf8");
  expect(xml).toContain(
    "<label><group>Outcome</group><text>Goal</text></label>\n      <label><group>Tags &amp; co</group><text>counter</text></label>",
  );
  expect(xml).toContain(
    "<label><group>Outcome</group><text>Shot &quot;on&quot; &lt;target&gt;</text></label>",
  );
  await devserver.queueDialogAnswers(csvPath);
  await analysisButton(page, "Export CSV").click();
  await expect.poll(() => messages(devserver)).toHaveLength(2);
  const csv = readFileSync(csvPath, "utf8").split("\r\n");
  // Labels in label order, "Group: Label" joined by "; ", quoted where a quote needs it.
  expect(csv[1]).toMatch(/,Early press,Outcome: Goal; Tags & co: counter; Tags & co: ⚽ press$/);
  expect(csv[2]).toMatch(/,,"Outcome: Shot ""on"" <target>; Tags & co: هجمة"$/);

  // The colleague has no "⚽ press": the preview names it, the import goes on without it.
  await db.execute("DELETE FROM clip_labels WHERE label_id = 'press'");
  await db.execute("DELETE FROM labels WHERE id = 'press'");
  const expected = await db.select<{ row: string }>(LABELLED, ["A"]);
  expect(expected).toHaveLength(4);

  await devserver.queueDialogAnswers(file);
  await page.goto(`${devserver.url}videos/B/analysis`);
  await expect(page.getByTestId("clip-card")).toHaveCount(3);
  await analysisButton(page, "Import timeline…").click();
  const preview = page.getByTestId("import-preview");
  await expect(preview.getByTestId("preview-added")).toHaveText(
    "3 clips will be added to this video.",
  );
  await expect(preview.getByTestId("preview-attached")).toHaveText(
    "4 labels will be attached to the new clips.",
  );
  await expect(preview.locator(".ex-labels li")).toHaveText([
    "Tags & co: ⚽ press — no such label (1 clip)",
  ]);
  await screenshot(page, "timeline-import-labels.png");
  expect(await db.select(LABELLED, ["B"])).toEqual([]);
  await page.getByRole("button", { name: "Import 3 clips" }).click();
  await expect(preview).toBeHidden();
  await expect(page.getByTestId("clip-card")).toHaveCount(6);
  expect(await db.select(LABELLED, ["B"])).toEqual(expected);
});

test("the preview lists what is skipped and why; a failed import writes nothing", async ({
  page,
  devserver,
}) => {
  const db = await createTables(devserver);
  const video = makeVideo(devserver.tmpDir, "short.mp4", { seconds: 6 });
  await addVideos(db, [{ id: "V", name: "Short", path: video }]);
  const bad = join(devserver.tmpDir, "bad values.xml");
  writeFileSync(bad, fixture("bad-values.xml"));
  await page.goto(`${devserver.url}videos/V/analysis`);
  await playerLoaded(page);

  await devserver.queueDialogAnswers(bad);
  await analysisButton(page, "Import timeline…").click();
  const preview = page.getByTestId("import-preview");
  await expect(preview.getByTestId("preview-added")).toHaveText(
    "1 clip will be added to this video.",
  );
  await expect(preview.locator(".ex-skipped li")).toHaveText([
    'Instance 1: its start "1,5" is not a number',
    "Instance 2: a time is negative",
    'Instance 3: its start "NaN" is not a number',
    "Instance 4: its end is not after its start",
    "Instance 5: it has no code",
    "Instance 7: it has no start time",
    "Instance 6: it starts after the end of the video (0:06.00)",
  ]);
  // A clip type made elsewhere while the preview is open: the whole import fails, nothing stays.
  await db.execute(
    "INSERT INTO clip_types (name, sort_order, created_at) VALUES ('Attack', 1, datetime('now'))",
  );
  await page.getByRole("button", { name: "Import 1 clip" }).click();
  await expect
    .poll(() => messages(devserver))
    .toEqual([
      "The import failed and nothing was written: error returned from database: UNIQUE constraint failed: clip_types.name",
    ]);
  expect(await db.select("SELECT id FROM clips")).toEqual([]);
  expect(await db.select("SELECT name FROM clip_types")).toEqual([{ name: "Attack" }]);

  // Files that are no timeline: a clear message, nothing written.
  await page.keyboard.press("Escape");
  await expect(page.getByTestId("import-preview")).toBeHidden();
  for (const [i, name] of ["billion-laughs.xml", "other-shape.xml"].entries()) {
    const path = join(devserver.tmpDir, name);
    writeFileSync(path, fixture(name));
    await devserver.queueDialogAnswers(path);
    await analysisButton(page, "Import timeline…").click();
    await expect.poll(async () => (await messages(devserver)).length).toBe(2 + i);
  }
  expect((await messages(devserver)).slice(1)).toEqual([
    "The file declares a document type (<!DOCTYPE>), which timeline files never do; it was not read, to keep its entities from expanding or reaching other files.",
    "The file is XML, but not a timeline: it needs a <file> element holding <ALL_INSTANCES>.",
  ]);
  expect(await db.select("SELECT id FROM clips")).toEqual([]);
});

test("the playback page writes its shown list per video or in one file, and as CSV", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver);
  await db.execute(
    "INSERT INTO label_groups (id, name, sort_order, allow_several, created_at) VALUES ('g', 'Side', 1, 0, datetime('now'))",
  );
  await db.execute(
    "INSERT INTO labels (id, group_id, name, sort_order, created_at) VALUES ('l', 'g', 'Left', 1, datetime('now'))",
  );
  await db.execute("INSERT INTO clip_labels (clip_id, label_id) VALUES ('c1', 'l')");
  // A note a spreadsheet would run as a formula.
  await db.execute("UPDATE clips SET note = '=1+2' WHERE id = 'c3'");
  await openPlayback(page, devserver);
  await expect(page.getByTestId("clip-label")).toHaveText(["Left"]);
  const perVideo = [join(devserver.tmpDir, "a.xml"), join(devserver.tmpDir, "b.xml")];
  await devserver.queueDialogAnswers("One file per video", ...perVideo);
  await page.getByRole("button", { name: "Export timeline…" }).click();
  await expect.poll(() => messages(devserver)).toContain("Exported 6 clips to 2 files.");
  const starts = (path: string) =>
    [...readFileSync(path, "utf8").matchAll(/<start>(.*?)<\/start>/g)].map((m) => Number(m[1]));
  // Loaded order: by type, then start; each file keeps the list's order.
  expect(starts(perVideo[0])).toEqual([0.5, 3, 1.5]);
  expect(starts(perVideo[1])).toEqual([1, 2.2, 4]);
  expect(readFileSync(perVideo[0], "utf8")).toContain(
    "<code>Attack</code>\n      <label><group>Side</group><text>Left</text></label>\n      <free_text>Early press</free_text>",
  );
  const saves = (await devserver.shownDialogs()).filter((d) => d.kind === "save");
  expect(saves.map((d) => (d.options as { defaultPath: string }).defaultPath)).toEqual([
    "Match A.xml",
    "Match B.xml",
  ]);

  const csvPath = join(devserver.tmpDir, "clips.csv");
  await devserver.queueDialogAnswers(csvPath);
  // The page's two CSV buttons say which list each writes.
  await page.getByRole("button", { name: "Export CSV of the shown clips", exact: true }).click();
  await expect.poll(() => messages(devserver)).toContain("Exported 6 clips to 1 file.");
  const csv = readFileSync(csvPath, "utf8");
  const lines = csv.slice(1).split("\r\n");
  expect(lines[0]).toBe(
    "Video,Clip type,Start (s),End (s),Duration (s),Start,End,Duration,Note,Labels",
  );
  expect(lines[1]).toBe(
    "Match A,Attack,0.5,1.3,0.8,0:00:00.500,0:00:01.300,0:00:00.800,Early press,Side: Left",
  );
  expect(lines[3]).toBe(`Match B,Attack,2.2,3,0.8,0:00:02.200,0:00:03.000,0:00:00.800,"'=1+2",`);
  expect(lines).toHaveLength(8);
  expect(page.url()).toContain(`/projects/${PROJECT}/playback`);
});
