// The playlist operations on the database. Each opens the database anew and first makes sure
// the two playlist tables exist.
import type { SqlValue } from "../../../data/database";
import { newPlaylistId, newPlaylistItemId } from "../../../data/ids";
import { isoTimestamp } from "../../../data/timestamps";
import { openPageDatabase } from "../model/clipData";
import { sortPlaylists } from "./arrangementRules";
import {
  BEGIN,
  COMMIT,
  CREATE_PLAYLIST_TABLES,
  DELETE_PLAYLIST,
  DELETE_PLAYLIST_ITEMS,
  INSERT_PLAYLIST,
  INSERT_PLAYLIST_ITEM,
  ROLLBACK,
  SELECT_PLAYLIST_ITEMS,
  SELECT_PLAYLISTS,
} from "./statements";
import type { Playlist, PlaylistItem, StoredEntry } from "./types";

export interface PlaylistDb {
  execute(query: string, values?: SqlValue[]): Promise<unknown>;
  select<T>(query: string, values?: SqlValue[]): Promise<T[]>;
}

export type OpenDb = () => Promise<PlaylistDb>;

async function openWithTables(open: OpenDb): Promise<PlaylistDb> {
  const db = await open();
  for (const statement of CREATE_PLAYLIST_TABLES) await db.execute(statement);
  return db;
}

// The project's playlists, newest first, those of the same millisecond by name.
export async function listPlaylists(
  projectId: string,
  open: OpenDb = openPageDatabase,
): Promise<Playlist[]> {
  const db = await openWithTables(open);
  return sortPlaylists(await db.select<Playlist>(SELECT_PLAYLISTS, [projectId]));
}

export async function loadPlaylistItems(
  playlistId: string,
  open: OpenDb = openPageDatabase,
): Promise<PlaylistItem[]> {
  const db = await openWithTables(open);
  return db.select<PlaylistItem>(SELECT_PLAYLIST_ITEMS, [playlistId]);
}

// Stores a new, empty playlist and answers its id.
export async function createPlaylist(
  projectId: string,
  name: string,
  open: OpenDb = openPageDatabase,
  makeId: () => string = newPlaylistId,
  now: () => string = isoTimestamp,
): Promise<string> {
  const db = await openWithTables(open);
  const id = makeId();
  await db.execute(INSERT_PLAYLIST, [id, projectId, name, now()]);
  return id;
}

// Replaces the playlist's items with `entries`, positions counted from 0. The statements run
// one after another inside one transaction: a failure rolls it back, so the playlist keeps
// its former items, never a part of the new ones.
export async function savePlaylist(
  playlistId: string,
  entries: readonly StoredEntry[],
  open: OpenDb = openPageDatabase,
  makeItemId: () => string = newPlaylistItemId,
): Promise<void> {
  const db = await openWithTables(open);
  await db.execute(BEGIN);
  try {
    await db.execute(DELETE_PLAYLIST_ITEMS, [playlistId]);
    for (const [position, entry] of entries.entries()) {
      await db.execute(INSERT_PLAYLIST_ITEM, [
        makeItemId(),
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
}

// The playlist's items, then the playlist itself.
export async function deletePlaylist(
  playlistId: string,
  open: OpenDb = openPageDatabase,
): Promise<void> {
  const db = await openWithTables(open);
  await db.execute(DELETE_PLAYLIST_ITEMS, [playlistId]);
  await db.execute(DELETE_PLAYLIST, [playlistId]);
}
