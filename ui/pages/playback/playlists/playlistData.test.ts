import { describe, expect, it } from "vitest";
import { createPlaylist, deletePlaylist, type PlaylistDb, savePlaylist } from "./playlistData";
import { CREATE_PLAYLIST_TABLES, INSERT_PLAYLIST_ITEM } from "./statements";

// Records every statement; the statement numbered `failAt` (0-based) fails.
function recordingDb(failAt = -1) {
  const sent: string[] = [];
  const db: PlaylistDb = {
    async execute(query, values = []) {
      const shown = CREATE_PLAYLIST_TABLES.includes(query) ? "CREATE" : query.split(" (")[0];
      sent.push(values.length ? `${shown} ${JSON.stringify(values)}` : shown);
      if (sent.length - 1 === failAt) throw "disk I/O error";
      return {};
    },
    async select() {
      return [];
    },
  };
  return { sent, open: async () => db };
}

let counter = 0;
const itemId = () => `item_${++counter}`;
const entries = [
  { clipId: "d", hidden: false },
  { clipId: "a", hidden: true },
];

describe("savePlaylist", () => {
  it("replaces the items inside one transaction, positions from 0", async () => {
    counter = 0;
    const { sent, open } = recordingDb();
    await savePlaylist("playlist_1", entries, open, itemId);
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
    const { sent, open } = recordingDb(failAt);
    await expect(savePlaylist("playlist_1", entries, open, itemId)).rejects.toBe("disk I/O error");
    expect(sent.at(-1)).toBe("ROLLBACK");
    expect(sent).toHaveLength(failAt + 2);
  });

  it("fails with its own error when the rollback fails too", async () => {
    const { open } = recordingDb(4);
    const db = await open();
    const execute = db.execute.bind(db);
    db.execute = async (query, values) => {
      if (query === "ROLLBACK") throw "no transaction";
      return execute(query, values);
    };
    await expect(savePlaylist("p", entries, open, itemId)).rejects.toBe("disk I/O error");
  });
});

describe("create and delete", () => {
  it("create inserts the named playlist after the tables, delete removes items then the row", async () => {
    const { sent, open } = recordingDb();
    const id = await createPlaylist(
      "proj",
      "Coach",
      open,
      () => "playlist_x",
      () => "T",
    );
    await deletePlaylist("playlist_x", open);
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
