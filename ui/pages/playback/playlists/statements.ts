// The playlist statements. Each group of them is preceded by the two CREATE TABLE IF NOT EXISTS
// statements of the playlist tables, so a database made before playlists existed gains them.
import { CREATE_PROJECT_PLAYLIST_ITEMS, CREATE_PROJECT_PLAYLISTS } from "../../../data/schema";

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
