// The table routines of clip types, clips, videos and links: what each sends, in which order,
// with which values, and what it makes of the answers.
import { describe, expect, it } from "vitest";
import { clipRoutines, DELETE_CLIP, DELETE_CLIP_LABELS, SELECT_VIDEO_TOTALS } from "./clips";
import { clipTypeRoutines } from "./clipTypes";
import { linkRoutines, SELECT_LINKED_VIDEO_IDS } from "./links";
import { BOOKMARK_UPGRADE, CREATE_CLIP_LABELS, CREATE_VIDEOS } from "./schema";
import { fakeDatabase } from "./testDatabase";
import {
  DELETE_VIDEO_CLIP_LABELS,
  DELETE_VIDEO_STATEMENTS,
  INSERT_VIDEO,
  SELECT_VIDEO,
  videoRoutines,
} from "./videos";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const upgrade = [BOOKMARK_UPGRADE, []];

function routines(fake: ReturnType<typeof fakeDatabase>) {
  return {
    ...clipTypeRoutines(fake.open),
    ...clipRoutines(fake.open),
    ...videoRoutines(fake.open),
    ...linkRoutines(fake.open),
  };
}
type Routines = ReturnType<typeof routines>;

describe("routines send their statements with bound values, one load each", () => {
  it.each<[string, (r: Routines) => Promise<unknown>, unknown[]]>([
    [
      "clip types for the pages that tag",
      (r) => r.listClipTypes(),
      [["SELECT id, name, sort_order FROM clip_types ORDER BY sort_order ASC, name ASC", []]],
    ],
    [
      "clip types for their own page",
      (r) => r.listClipTypeRows(),
      [["SELECT * FROM clip_types ORDER BY sort_order ASC, name ASC", []]],
    ],
    [
      "a new clip type",
      (r) => r.addClipType("Goal", -1.5),
      [
        [
          "INSERT INTO clip_types (name, sort_order, created_at) VALUES ($1, $2, datetime('now'))",
          ["Goal", -1.5],
        ],
      ],
    ],
    [
      "a changed clip type",
      (r) => r.updateClipType(3, "Foul", 0),
      [["UPDATE clip_types SET name = $1, sort_order = $2 WHERE id = $3", ["Foul", 0, 3]]],
    ],
    [
      "a deleted clip type",
      (r) => r.deleteClipType(3),
      [["DELETE FROM clip_types WHERE id = $1", [3]]],
    ],
    [
      "a changed clip",
      (r) => r.updateClip("c1", { clipTypeId: 2, start: 0, end: 30, note: "Long ball" }),
      [
        [
          "UPDATE clips SET clip_type_id = $1, start = $2, end = $3, note = $4 WHERE id = $5",
          [2, 0, 30, "Long ball", "c1"],
        ],
      ],
    ],
    [
      "a deleted clip, with its labels in the same transaction",
      (r) => r.deleteClip("c1"),
      [
        "transaction",
        [CREATE_CLIP_LABELS, []],
        [DELETE_CLIP_LABELS, ["c1"]],
        [DELETE_CLIP, ["c1"]],
      ],
    ],
    [
      "a project's clips, after the bookmark upgrade",
      (r) => r.listProjectClips("p1"),
      [
        upgrade,
        [expect.stringMatching(/^SELECT c\.id, c\.video_id, v\.name AS video_name/), ["p1"]],
      ],
    ],
    [
      "the library, after its own create of the table and the upgrade",
      (r) => r.listLibrary(),
      [[CREATE_VIDEOS, []], upgrade, ["SELECT * FROM videos ORDER BY created_at DESC", []]],
    ],
    [
      "the library for linking, after the upgrade",
      (r) => r.listVideos(),
      [upgrade, ["SELECT * FROM videos ORDER BY created_at DESC", []]],
    ],
    [
      "one video, after the upgrade",
      (r) => r.findVideo("v1"),
      [upgrade, ["SELECT * FROM videos WHERE id = $1", ["v1"]]],
    ],
    [
      "a renamed video",
      (r) => r.renameVideo("v1", "Final"),
      [["UPDATE videos SET name = $1 WHERE id = $2", ["Final", "v1"]]],
    ],
    [
      "a deleted video: clips with their labels, links, then the video",
      (r) => r.deleteVideo("v1"),
      [
        "transaction",
        [CREATE_CLIP_LABELS, []],
        [DELETE_VIDEO_CLIP_LABELS, ["v1"]],
        ...DELETE_VIDEO_STATEMENTS.map((statement) => [statement, ["v1"]]),
      ],
    ],
    [
      "a project's videos",
      (r) => r.listProjectVideos("p1"),
      [[expect.stringMatching(/^SELECT v\.\* FROM videos v INNER JOIN project_videos/), ["p1"]]],
    ],
  ])("%s", async (_what, run, statements) => {
    const fake = fakeDatabase();
    await run(routines(fake));
    expect(fake.sent).toEqual(["load", ...statements]);
  });
});

describe("what routines make of the answers", () => {
  it("inserts clips and links under new ids, in the values' order", async () => {
    const fake = fakeDatabase();
    const r = routines(fake);
    await r.insertClip({ videoId: "v1", clipTypeId: 2, start: 5, end: 12, note: "" });
    await r.linkVideo("p1", "v1");
    const [, [insert, clipValues], , [link, linkValues]] = fake.sent as [string, unknown[]][];
    expect(insert).toMatch(/^INSERT INTO clips \(id, video_id, clip_type_id, start, end, note/);
    expect(clipValues).toEqual([expect.stringMatching(UUID), "v1", 2, 5, 12, ""]);
    expect(link).toMatch(/^INSERT OR IGNORE INTO project_videos/);
    expect(linkValues).toEqual([expect.stringMatching(UUID), "p1", "v1"]);
  });

  it("reads a video's totals, a missing or NULL figure as 0", async () => {
    const answers = [
      [{ count: 2, total_duration: 71.2 }],
      [{ count: 0, total_duration: null }],
      [],
    ];
    const totals = [];
    for (const rows of answers) {
      const fake = fakeDatabase({ [SELECT_VIDEO_TOTALS]: rows });
      totals.push(await clipRoutines(fake.open).videoTotals("v1"));
    }
    expect(totals).toEqual([
      { count: 2, duration: 71.2 },
      { count: 0, duration: 0 },
      { count: 0, duration: 0 },
    ]);
  });

  it("finds no video for an id without a row, and lists a project's linked ids", async () => {
    const fake = fakeDatabase({
      [SELECT_LINKED_VIDEO_IDS]: [{ video_id: "a" }, { video_id: "c" }],
    });
    expect(await routines(fake).findVideo("nope")).toBeNull();
    expect(await routines(fake).linkedVideoIds("p1")).toEqual(["a", "c"]);
  });

  it("goes on after a failed bookmark upgrade, and fails with any other statement's error", async () => {
    const fake = fakeDatabase(
      { [SELECT_VIDEO]: [{ id: "v1" }] },
      { [BOOKMARK_UPGRADE]: "duplicate column name: bookmark" },
    );
    expect(await routines(fake).findVideo("v1")).toEqual({ id: "v1" });
    const failing = fakeDatabase({}, { [DELETE_VIDEO_STATEMENTS[1]]: "database is locked" });
    await expect(routines(failing).deleteVideo("v1")).rejects.toBe("database is locked");
    // The clips are gone already; the video itself was not asked for.
    expect(failing.sent.slice(2).map((s) => s[0])).toEqual([
      CREATE_CLIP_LABELS,
      DELETE_VIDEO_CLIP_LABELS,
      ...DELETE_VIDEO_STATEMENTS.slice(0, 2),
    ]);
  });

  it("adds a video: the database is loaded before the bookmark is asked for", async () => {
    const fake = fakeDatabase();
    const steps = fake.sent;
    await routines(fake).addVideo(" Final ", "/m/final.mp4", async (path) => {
      steps.push(`bookmark ${path}`);
      return null;
    });
    expect(steps).toEqual([
      "load",
      "bookmark /m/final.mp4",
      [INSERT_VIDEO, [expect.stringMatching(UUID), " Final ", "/m/final.mp4", null]],
    ]);
  });
});
