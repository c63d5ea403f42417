// Project playlists: named orderings of a project's clips, each item a clip at a position,
// hidden or not. Every operation opens the database anew and first makes sure the two
// playlist tables exist, so a database made before playlists existed gains them.
import { type Database, loadDatabase } from "./database";
import { newPlaylistId, newPlaylistItemId } from "./ids";
import { CREATE_PROJECT_PLAYLIST_ITEMS, CREATE_PROJECT_PLAYLISTS } from "./schema";
import { isoTimestamp } from "./timestamps";

export interface Playlist {
  id: string;
  project_id: string;
  name: string;
  created_at: string;
}

export interface PlaylistItem {
  clip_id: string;
  sort_order: number;
  is_hidden: number;
}

// One entry of the list a save stores: the clip at its position, hidden or not.
export interface StoredEntry {
  clipId: string;
  hidden: boolean;
}

export const CREATE_PLAYLIST_TABLES: readonly string[] = [
  CREATE_PROJECT_PLAYLISTS,
  CREATE_PROJECT_PLAYLIST_ITEMS,
];

export const SELECT_PLAYLISTS =
  "SELECT id, project_id, name, created_at FROM project_playlists WHERE project_id = $1 ORDER BY created_at DESC, name ASC";

export const SELECT_PLAYLIST_ITEMS =
  "SELECT clip_id, sort_order, is_hidden FROM project_playlist_items WHERE playlist_id = $1 ORDER BY sort_order ASC";

export const INSERT_PLAYLIST =
  "INSERT INTO project_playlists (id, project_id, name, created_at) VALUES ($1, $2, $3, $4)";

export const DELETE_PLAYLIST_ITEMS = "DELETE FROM project_playlist_items WHERE playlist_id = $1";

export const INSERT_PLAYLIST_ITEM =
  "INSERT INTO project_playlist_items (id, playlist_id, clip_id, sort_order, is_hidden) VALUES ($1, $2, $3, $4, $5)";

export const DELETE_PLAYLIST = "DELETE FROM project_playlists WHERE id = $1";

// A save's items replace the former ones as a whole or not at all.
export const BEGIN = "BEGIN";
export const COMMIT = "COMMIT";
export const ROLLBACK = "ROLLBACK";

// Newest first; playlists created in the same millisecond by name.
export function sortPlaylists(playlists: readonly Playlist[]): Playlist[] {
  const compare = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
  return [...playlists].sort(
    (a, b) => compare(b.created_at, a.created_at) || compare(a.name, b.name),
  );
}

// Where new ids and the creation time come from (tests give fixed ones).
export interface PlaylistStamps {
  playlistId: () => string;
  itemId: () => string;
  now: () => string;
}

const STAMPS: PlaylistStamps = {
  playlistId: () => newPlaylistId(),
  itemId: () => newPlaylistItemId(),
  now: () => isoTimestamp(),
};

export function playlistRoutines(open: () => Promise<Database>, stamps: PlaylistStamps = STAMPS) {
  const openWithTables = async (): Promise<Database> => {
    const db = await open();
    for (const statement of CREATE_PLAYLIST_TABLES) await db.execute(statement);
    return db;
  };

  return {
    async listPlaylists(projectId: string): Promise<Playlist[]> {
      const db = await openWithTables();
      return sortPlaylists(await db.select<Playlist>(SELECT_PLAYLISTS, [projectId]));
    },

    async loadPlaylistItems(playlistId: string): Promise<PlaylistItem[]> {
      const db = await openWithTables();
      return db.select<PlaylistItem>(SELECT_PLAYLIST_ITEMS, [playlistId]);
    },

    // Stores a new, empty playlist and answers its id.
    async createPlaylist(projectId: string, name: string): Promise<string> {
      const db = await openWithTables();
      const id = stamps.playlistId();
      await db.execute(INSERT_PLAYLIST, [id, projectId, name, stamps.now()]);
      return id;
    },

    // Replaces the playlist's items with `entries`, positions counted from 0. The statements
    // run one after another inside one transaction: a failure rolls it back, so the playlist
    // keeps its former items, never a part of the new ones.
    async savePlaylist(playlistId: string, entries: readonly StoredEntry[]): Promise<void> {
      const db = await openWithTables();
      await db.execute(BEGIN);
      try {
        await db.execute(DELETE_PLAYLIST_ITEMS, [playlistId]);
        for (const [position, entry] of entries.entries()) {
          await db.execute(INSERT_PLAYLIST_ITEM, [
            stamps.itemId(),
            playlistId,
            entry.clipId,
            position,
            entry.hidden ? 1 : 0,
          ]);
        }
        await db.execute(COMMIT);
      } catch (error) {
        try {
          await db.execute(ROLLBACK);
        } catch {
          // nothing more can be undone; the save's own error is the one to report
        }
        throw error;
      }
    },

    // The playlist's items, then the playlist itself.
    async deletePlaylist(playlistId: string): Promise<void> {
      const db = await openWithTables();
      await db.execute(DELETE_PLAYLIST_ITEMS, [playlistId]);
      await db.execute(DELETE_PLAYLIST, [playlistId]);
    },
  };
}

export const { listPlaylists, loadPlaylistItems, createPlaylist, savePlaylist, deletePlaylist } =
  playlistRoutines(loadDatabase);
