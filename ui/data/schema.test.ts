import { describe, expect, it } from "vitest";
import type { Database } from "./database";
import { BOOKMARK_UPGRADE, ensureSchema, SCHEMA_STATEMENTS, upgradeBookmarkColumn } from "./schema";

// Records statements; fails those that match `failing`.
function fakeDatabase(failing?: RegExp) {
  const sent: string[] = [];
  const db = {
    async execute(query: string, values: unknown[] = []) {
      expect(values).toEqual([]);
      sent.push(query);
      if (failing?.test(query)) throw "error returned from database: duplicate column name";
      return { rowsAffected: 0, lastInsertId: 0 };
    },
  } as unknown as Database;
  return { db, sent };
}

const tableOf = (statement: string) =>
  /^CREATE TABLE IF NOT EXISTS (\w+) \(/.exec(statement)?.[1] ?? `not a create: ${statement}`;

describe("schema", () => {
  it("creates the seven tables, then the added ones, one after another, only where missing", async () => {
    const { db, sent } = fakeDatabase();
    await ensureSchema(db);
    expect(sent).toEqual(SCHEMA_STATEMENTS);
    expect(sent.map(tableOf)).toEqual([
      "projects",
      "videos",
      "project_videos",
      "clips",
      "clip_types",
      "project_playlists",
      "project_playlist_items",
      "clip_type_codes",
      "label_groups",
      "labels",
      "clip_labels",
      "clip_drawings",
    ]);
  });

  it("stops at the first failing statement and fails with its text", async () => {
    const { db, sent } = fakeDatabase(/project_videos/);
    await expect(ensureSchema(db)).rejects.toMatch(/^error returned from database/);
    expect(sent.map(tableOf)).toEqual(["projects", "videos", "project_videos"]);
  });

  it("ignores a failing bookmark upgrade so the next statement runs", async () => {
    const { db, sent } = fakeDatabase(/ALTER TABLE/);
    await upgradeBookmarkColumn(db);
    await db.execute("SELECT 1");
    expect(sent).toEqual([BOOKMARK_UPGRADE, "SELECT 1"]);
  });
});
