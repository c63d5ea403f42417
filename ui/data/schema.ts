// The seven tables, in the order they are created, and the tables added beside them since.
// Pages that repeat a table's statement (the video library, the playlists) use these same
// texts.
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

// Per clip type: its code key, how a press cuts a clip ("window": lead and lag seconds around
// the play head; "toggle": one press starts, the next ends) and its colour. A type without a
// row has the defaults. The key is unique among types; rows are removed with their type.
export const CREATE_CLIP_TYPE_CODES = `CREATE TABLE IF NOT EXISTS clip_type_codes (
  clip_type_id INTEGER PRIMARY KEY,
  hotkey TEXT UNIQUE,
  mode TEXT NOT NULL DEFAULT 'window',
  lead_seconds REAL NOT NULL DEFAULT 5,
  lag_seconds REAL NOT NULL DEFAULT 5,
  color TEXT
)`;

// Label groups ("Outcome", "Side"): a name, a place in the list, an optional colour for their
// labels, and whether a clip may carry several labels of the group (otherwise at most one).
export const CREATE_LABEL_GROUPS = `CREATE TABLE IF NOT EXISTS label_groups (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  sort_order INTEGER NOT NULL,
  color TEXT,
  allow_several INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
)`;

// The labels of a group ("Goal", "Left"), each with an optional key that puts it on the newest
// clip. Names are unique within their group; a key is unique among labels (and, checked by
// the pages, among the clip types' keys).
export const CREATE_LABELS = `CREATE TABLE IF NOT EXISTS labels (
  id TEXT PRIMARY KEY,
  group_id TEXT NOT NULL,
  name TEXT NOT NULL,
  sort_order INTEGER NOT NULL,
  hotkey TEXT UNIQUE,
  created_at TEXT NOT NULL,
  UNIQUE(group_id, name)
)`;

// Which clip carries which label. Rows go with their clip and with their label.
export const CREATE_CLIP_LABELS = `CREATE TABLE IF NOT EXISTS clip_labels (
  clip_id TEXT NOT NULL,
  label_id TEXT NOT NULL,
  PRIMARY KEY (clip_id, label_id)
)`;

// Drawings on the picture: a clip's shapes shown at a time of its video (`at_seconds`) for
// `hold_seconds` (0: over the moving picture until the clip's end). `shapes` is versioned JSON
// in picture coordinates. Rows go with their clip and with their clip's video.
export const CREATE_CLIP_DRAWINGS = `CREATE TABLE IF NOT EXISTS clip_drawings (
  id TEXT PRIMARY KEY,
  clip_id TEXT NOT NULL,
  at_seconds REAL NOT NULL,
  hold_seconds REAL NOT NULL DEFAULT 3,
  shapes TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
)`;

// The tables of the first release, in creation order. Their columns never change.
export const ORIGINAL_TABLE_STATEMENTS: readonly string[] = [
  CREATE_PROJECTS,
  CREATE_VIDEOS,
  CREATE_PROJECT_VIDEOS,
  CREATE_CLIPS,
  CREATE_CLIP_TYPES,
  CREATE_PROJECT_PLAYLISTS,
  CREATE_PROJECT_PLAYLIST_ITEMS,
];

// Every table, the original seven first; each created only where missing, so a database of
// an earlier release gains the new tables with its data untouched.
export const SCHEMA_STATEMENTS: readonly string[] = [
  ...ORIGINAL_TABLE_STATEMENTS,
  CREATE_CLIP_TYPE_CODES,
  CREATE_LABEL_GROUPS,
  CREATE_LABELS,
  CREATE_CLIP_LABELS,
  CREATE_CLIP_DRAWINGS,
];

// Adds `bookmark` to a `videos` table made before the column existed. SQLite refuses it on a
// current table because the column is there already.
export const BOOKMARK_UPGRADE = "ALTER TABLE videos ADD COLUMN bookmark TEXT";

// The tables' names, in creation order.
export const TABLE_NAMES: readonly string[] = SCHEMA_STATEMENTS.map(
  (statement) => /^CREATE TABLE IF NOT EXISTS (\w+)/.exec(statement)?.[1] ?? "",
);

// On a team server: every row added, changed or deleted in a table is announced on the channel
// tivra_changes as {"table", "op" ("insert", "update", "delete"), "id"} (the row's id, or the
// clip's or the clip type's id for the tables keyed by them), so that every analyst's pages
// hear of it. Triggers add no column. Made only where missing: analysts opening the library
// at once may race here, and the one that loses finds it made.
export const CHANGE_NOTICE_FUNCTION = `DO $do$ BEGIN
  CREATE FUNCTION tivra_notify_change() RETURNS trigger LANGUAGE plpgsql AS $fn$
  DECLARE
    r jsonb;
  BEGIN
    IF TG_OP = 'DELETE' THEN r := to_jsonb(OLD); ELSE r := to_jsonb(NEW); END IF;
    PERFORM pg_notify('tivra_changes', json_build_object(
      'table', TG_TABLE_NAME,
      'op', lower(TG_OP),
      'id', COALESCE(r ->> 'id', r ->> 'clip_id', r ->> 'clip_type_id'))::text);
    RETURN NULL;
  END
  $fn$;
EXCEPTION WHEN duplicate_function THEN NULL;
END $do$`;

export const CHANGE_NOTICE_TRIGGERS = `DO $do$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY[${TABLE_NAMES.map((name) => `'${name}'`).join(", ")}] LOOP
    IF to_regclass(t) IS NOT NULL THEN
      BEGIN
        EXECUTE format('CREATE TRIGGER tivra_notify_change AFTER INSERT OR UPDATE OR DELETE '
          'ON %I FOR EACH ROW EXECUTE FUNCTION tivra_notify_change()', t);
      EXCEPTION WHEN duplicate_object THEN NULL;
      END;
    END IF;
  END LOOP;
END $do$`;

// Creates every missing table, one statement after another; on a team server, then the
// change notices.
export async function ensureSchema(db: Database): Promise<void> {
  for (const statement of SCHEMA_STATEMENTS) {
    await db.execute(statement);
  }
  await ensureChangeNotices(db);
}

// On a team server: the change notices of every table there is (a table made later gets its
// notice the next time). Nothing on the library of this computer.
export async function ensureChangeNotices(db: Database): Promise<void> {
  if (db.dialect !== "postgres") return;
  await db.execute(CHANGE_NOTICE_FUNCTION);
  await db.execute(CHANGE_NOTICE_TRIGGERS);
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
