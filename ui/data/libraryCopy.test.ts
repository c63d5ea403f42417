import { describe, expect, it } from "vitest";
import { copyLibrary, SERVER_NOT_EMPTY } from "./libraryCopy";
import { TABLE_NAMES } from "./schema";
import { fakeDatabase } from "./testDatabase";

const count = (table: string) => `SELECT COUNT(*) AS n FROM ${table}`;
const all = (table: string) => `SELECT * FROM ${table}`;

// A library with two videos (one under the media folder) and a clip; the drawings' table
// missing, as in an earlier release's file.
function localLibrary() {
  const rows: Record<string, unknown[]> = {};
  for (const table of TABLE_NAMES) rows[count(table)] = [{ n: 0 }];
  rows[count("videos")] = [{ n: 2 }];
  rows[count("clips")] = [{ n: 1 }];
  rows[all("videos")] = [
    { id: "v1", name: "Final", path: "/mnt/team/cup/final.mp4", bookmark: null },
    { id: "v2", name: "Home", path: "/home/ana/home.mp4", bookmark: "b" },
  ];
  rows[all("clips")] = [{ id: "c1", video_id: "v1", clip_type_id: 1, start: 1.5, end: 4 }];
  return fakeDatabase(rows, { [count("clip_drawings")]: "no such table: clip_drawings" });
}

const writes = (sent: (string | [string, unknown[]])[]) =>
  sent.filter(
    (s) => s === "transaction" || (Array.isArray(s) && !/^(SELECT|CREATE|DO)/.test(s[0])),
  );

describe("copying this computer's library to a server", () => {
  it("reads only, and writes every row in one transaction with paths under the media folder made relative", async () => {
    const local = localLibrary();
    const server = fakeDatabase();
    const report = await copyLibrary(local.db, server.db, { mediaFolder: "/mnt/team/" });
    expect(local.sent.every((s) => Array.isArray(s) && s[0].startsWith("SELECT"))).toBe(true);
    expect(writes(server.sent)).toEqual([
      "transaction",
      [
        'INSERT INTO videos ("id", "name", "path", "bookmark") VALUES ($1, $2, $3, $4)',
        ["v1", "Final", "cup/final.mp4", null],
      ],
      [
        'INSERT INTO videos ("id", "name", "path", "bookmark") VALUES ($1, $2, $3, $4)',
        ["v2", "Home", "/home/ana/home.mp4", "b"],
      ],
      [
        'INSERT INTO clips ("id", "video_id", "clip_type_id", "start", "end") VALUES ($1, $2, $3, $4, $5)',
        ["c1", "v1", 1, 1.5, 4],
      ],
    ]);
    expect(report.local).toMatchObject({ videos: 2, clips: 1, clip_drawings: 0, projects: 0 });
  });

  it("refuses a server library that holds rows unless asked to replace them, then replaces in the same transaction", async () => {
    const held = { [count("projects")]: [{ n: "3" }] };
    const refused = fakeDatabase(held);
    await expect(copyLibrary(localLibrary().db, refused.db)).rejects.toBe(SERVER_NOT_EMPTY);
    expect(writes(refused.sent)).toEqual([]);

    const replaced = fakeDatabase(held);
    const report = await copyLibrary(localLibrary().db, replaced.db, { replace: true });
    expect(report.serverBefore.projects).toBe(3);
    const sent = writes(replaced.sent);
    expect(sent[0]).toBe("transaction");
    expect(sent.slice(1, 1 + TABLE_NAMES.length)).toEqual(
      TABLE_NAMES.map((table) => [`DELETE FROM ${table}`, []]),
    );
    expect(sent).toHaveLength(1 + TABLE_NAMES.length + 3);
  });
});
