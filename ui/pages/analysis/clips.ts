// The records the analysis page reads and the statements it sends. Every statement is a fixed
// text with positional placeholders; the values are bound.
import { DATABASE_URL, Database } from "../../data/database";
import { newId } from "../../data/ids";
import { upgradeBookmarkColumn } from "../../data/schema";
import type { VideoRow } from "../videos-shared/video";

export interface ClipType {
  id: number;
  name: string;
  sort_order: number;
}

export interface Clip {
  id: string;
  video_id: string;
  clip_type_id: number;
  type_name: string;
  sort_order: number;
  start: number;
  end: number;
  note: string | null;
  created_at: string;
}

export const SELECT_VIDEO = "SELECT * FROM videos WHERE id = $1";

export const SELECT_CLIP_TYPES =
  "SELECT id, name, sort_order FROM clip_types ORDER BY sort_order ASC, name ASC";

// A clip whose clip type is gone is not loaded.
export const SELECT_CLIPS =
  "SELECT c.id, c.video_id, c.clip_type_id, ct.name AS type_name, ct.sort_order, c.start, c.end, c.note, c.created_at " +
  "FROM clips c INNER JOIN clip_types ct ON ct.id = c.clip_type_id " +
  "WHERE c.video_id = $1 ORDER BY ct.sort_order ASC, c.start ASC";

export const INSERT_CLIP =
  "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) " +
  "VALUES ($1, $2, $3, $4, $5, $6, datetime('now'))";

export const UPDATE_CLIP =
  "UPDATE clips SET clip_type_id = $1, start = $2, end = $3, note = $4 WHERE id = $5";

export const DELETE_CLIP = "DELETE FROM clips WHERE id = $1";

// Every operation opens the database anew before its statements.
const open = (): Promise<Database> => Database.load(DATABASE_URL);

// The video of the route, or null when there is no such row. Upgrades an old `videos` table
// first; that statement's failure is ignored.
export async function loadVideo(videoId: string): Promise<VideoRow | null> {
  const db = await open();
  await upgradeBookmarkColumn(db);
  const rows = await db.select<VideoRow>(SELECT_VIDEO, [videoId]);
  return rows[0] ?? null;
}

export async function loadClipTypes(): Promise<ClipType[]> {
  return (await open()).select<ClipType>(SELECT_CLIP_TYPES);
}

export async function loadClips(videoId: string): Promise<Clip[]> {
  return (await open()).select<Clip>(SELECT_CLIPS, [videoId]);
}

export interface NewClip {
  videoId: string;
  clipTypeId: number;
  start: number;
  end: number;
  note: string;
}

export async function insertClip(clip: NewClip): Promise<void> {
  const db = await open();
  await db.execute(INSERT_CLIP, [
    newId(),
    clip.videoId,
    clip.clipTypeId,
    clip.start,
    clip.end,
    clip.note,
  ]);
}

export interface ClipChange {
  clipTypeId: number;
  start: number;
  end: number;
  note: string;
}

export async function updateClip(id: string, change: ClipChange): Promise<void> {
  const db = await open();
  await db.execute(UPDATE_CLIP, [change.clipTypeId, change.start, change.end, change.note, id]);
}

export async function deleteClip(id: string): Promise<void> {
  await (await open()).execute(DELETE_CLIP, [id]);
}
