// The table routines of clips, videos and links: what each makes of the core's answers and
// failures. What they leave in the tables is checked against the core's own SQLite in
// tests/e2e/data.e2e.ts.
import { describe, expect, it } from "vitest";
import { clipRoutines, SELECT_VIDEO_TOTALS } from "./clips";
import { DELETE_VIDEO_DRAWINGS } from "./drawings";
import { linkRoutines, SELECT_LINKED_VIDEO_IDS } from "./links";
import { BOOKMARK_UPGRADE, CREATE_CLIP_DRAWINGS, CREATE_CLIP_LABELS } from "./schema";
import { fakeDatabase } from "./testDatabase";
import {
  DELETE_VIDEO_CLIP_LABELS,
  DELETE_VIDEO_STATEMENTS,
  INSERT_VIDEO,
  SELECT_VIDEO,
  videoRoutines,
} from "./videos";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

function routines(fake: ReturnType<typeof fakeDatabase>) {
  return {
    ...clipRoutines(fake.open),
    ...videoRoutines(fake.open),
    ...linkRoutines(fake.open),
  };
}

describe("what routines make of the answers", () => {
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
      CREATE_CLIP_DRAWINGS,
      DELETE_VIDEO_CLIP_LABELS,
      DELETE_VIDEO_DRAWINGS,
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
