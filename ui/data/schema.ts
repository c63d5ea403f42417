// The seven tables, in the order they are created. Pages that repeat a table's statement
// (the video library, the playlists) use these same texts.
import type { Database } from "./database";

export const CREATE_PROJECTS = `CREATE TABLE IF NOT EXISTS projects (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  description TEXT,
  created_at TEXT NOT NULL
)`;

export const CREATE_VIDEOS = `CREATE TABLE IF NOT EXISTS videos (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  path TEXT NOT NULL,
  bookmark TEXT,
  file_hash TEXT,
  duration REAL,
  created_at TEXT NOT NULL
)`;

export const CREATE_PROJECT_VIDEOS = `CREATE TABLE IF NOT EXISTS project_videos (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL,
  video_id TEXT NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE(project_id, video_id)
)`;

export const CREATE_CLIPS = `CREATE TABLE IF NOT EXISTS clips (
  id TEXT PRIMARY KEY,
  video_id TEXT NOT NULL,
  clip_type_id INTEGER NOT NULL,
  start REAL NOT NULL,
  end REAL NOT NULL,
  note TEXT,
  created_at TEXT NOT NULL
)`;

export const CREATE_CLIP_TYPES = `CREATE TABLE IF NOT EXISTS clip_types (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  sort_order INTEGER NOT NULL,
  created_at TEXT NOT NULL
)`;

export const CREATE_PROJECT_PLAYLISTS = `CREATE TABLE IF NOT EXISTS project_playlists (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL,
  name TEXT NOT NULL,
  created_at TEXT NOT NULL
)`;

export const CREATE_PROJECT_PLAYLIST_ITEMS = `CREATE TABLE IF NOT EXISTS project_playlist_items (
  id TEXT PRIMARY KEY,
  playlist_id TEXT NOT NULL,
  clip_id TEXT NOT NULL,
  sort_order INTEGER NOT NULL,
  is_hidden INTEGER NOT NULL DEFAULT 0
)`;

export const SCHEMA_STATEMENTS: readonly string[] = [
  CREATE_PROJECTS,
  CREATE_VIDEOS,
  CREATE_PROJECT_VIDEOS,
  CREATE_CLIPS,
  CREATE_CLIP_TYPES,
  CREATE_PROJECT_PLAYLISTS,
  CREATE_PROJECT_PLAYLIST_ITEMS,
];

// Adds `bookmark` to a `videos` table made before the column existed. SQLite refuses it on a
// current table because the column is there already.
export const BOOKMARK_UPGRADE = "ALTER TABLE videos ADD COLUMN bookmark TEXT";

// Creates every missing table, one statement after another.
export async function ensureSchema(db: Database): Promise<void> {
  for (const statement of SCHEMA_STATEMENTS) {
    await db.execute(statement);
  }
}

// Runs the bookmark upgrade; any failure (normally "duplicate column") is ignored, so the
// caller's next statement always runs.
export async function upgradeBookmarkColumn(db: Database): Promise<void> {
  try {
    await db.execute(BOOKMARK_UPGRADE);
  } catch {
    // a current table already has the column
  }
}
