import { describe, expect, it } from "vitest";
import type { Database } from "./database";
import {
  CREATE_PLAYLIST_TABLES,
  INSERT_PLAYLIST_ITEM,
  type PlaylistStamps,
  playlistRoutines,
  sortPlaylists,
} from "./playlists";

// Records every statement; the statement numbered `failAt` (0-based) fails.
function recordingDb(failAt = -1) {
  const sent: string[] = [];
  const db = {
    async execute(query: string, values: unknown[] = []) {
      const shown = CREATE_PLAYLIST_TABLES.includes(query) ? "CREATE" : query.split(" (")[0];
      sent.push(values.length ? `${shown} ${JSON.stringify(values)}` : shown);
      if (sent.length - 1 === failAt) throw "disk I/O error";
      return { rowsAffected: 1, lastInsertId: 0 };
    },
    async select() {
      return [];
    },
  } as unknown as Database;
  return { sent, db };
}

function stamps(): PlaylistStamps {
  let counter = 0;
  return { playlistId: () => "playlist_x", itemId: () => `item_${++counter}`, now: () => "T" };
}

const routinesOn = (db: Database) => playlistRoutines(async () => db, stamps());

const entries = [
  { clipId: "d", hidden: false },
  { clipId: "a", hidden: true },
];

describe("savePlaylist", () => {
  it("replaces the items inside one transaction, positions from 0", async () => {
    const { sent, db } = recordingDb();
    await routinesOn(db).savePlaylist("playlist_1", entries);
    expect(sent).toEqual([
      "CREATE",
      "CREATE",
      "BEGIN",
      'DELETE FROM project_playlist_items WHERE playlist_id = $1 ["playlist_1"]',
      `${INSERT_PLAYLIST_ITEM.split(" (")[0]} ["item_1","playlist_1","d",0,0]`,
      `${INSERT_PLAYLIST_ITEM.split(" (")[0]} ["item_2","playlist_1","a",1,1]`,
      "COMMIT",
    ]);
  });

  it.each([
    { failing: "the delete", failAt: 3 },
    { failing: "the second insert", failAt: 5 },
    { failing: "the commit", failAt: 6 },
  ])("rolls back and fails with the error when $failing fails", async ({ failAt }) => {
    const { sent, db } = recordingDb(failAt);
    await expect(routinesOn(db).savePlaylist("playlist_1", entries)).rejects.toBe("disk I/O error");
    expect(sent.at(-1)).toBe("ROLLBACK");
    expect(sent).toHaveLength(failAt + 2);
  });

  it("fails with its own error when the rollback fails too", async () => {
    const { db } = recordingDb(4);
    const execute = db.execute.bind(db);
    db.execute = async (query, values) => {
      if (query === "ROLLBACK") throw "no transaction";
      return execute(query, values);
    };
    await expect(routinesOn(db).savePlaylist("p", entries)).rejects.toBe("disk I/O error");
  });
});

describe("create and delete", () => {
  it("create inserts the named playlist after the tables, delete removes items then the row", async () => {
    const { sent, db } = recordingDb();
    const routines = routinesOn(db);
    const id = await routines.createPlaylist("proj", "Coach");
    await routines.deletePlaylist("playlist_x");
    expect(id).toBe("playlist_x");
    expect(sent).toEqual([
      "CREATE",
      "CREATE",
      'INSERT INTO project_playlists ["playlist_x","proj","Coach","T"]',
      "CREATE",
      "CREATE",
      'DELETE FROM project_playlist_items WHERE playlist_id = $1 ["playlist_x"]',
      'DELETE FROM project_playlists WHERE id = $1 ["playlist_x"]',
    ]);
  });
});

describe("sortPlaylists", () => {
  const playlist = (name: string, created_at: string) => ({
    id: name,
    project_id: "p",
    name,
    created_at,
  });

  it("lists the newest first and those of the same millisecond by name; equal names both stay", () => {
    const rows = [
      playlist("Old", "2024-05-01T09:00:00.000Z"),
      playlist("b", "2024-05-02T10:00:00.123Z"),
      playlist("Coach", "2024-05-02T10:00:00.123Z"),
      playlist("Newest", "2024-05-03T08:00:00.000Z"),
      playlist("Coach", "2024-05-02T10:00:00.124Z"),
    ];
    expect(sortPlaylists(rows).map((p) => `${p.name} ${p.created_at.slice(8, 10)}`)).toEqual([
      "Newest 03",
      "Coach 02",
      "Coach 02",
      "b 02",
      "Old 01",
    ]);
    expect(sortPlaylists(rows)[1].created_at).toBe("2024-05-02T10:00:00.124Z");
  });
});
