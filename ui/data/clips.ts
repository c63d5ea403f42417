// Clips: the tagged stretches of a video. Read for one video (the analysis page), for every
// video of a project (the playback page) and as per-video totals (the project detail page);
// written by the analysis page (insert, update, delete) and the playback page (update).
import { type Database, loadDatabase, type SqlValue } from "./database";
import { DELETE_CLIP_DRAWINGS } from "./drawings";
import { newId } from "./ids";
import { CREATE_CLIP_DRAWINGS, CREATE_CLIP_LABELS, upgradeBookmarkColumn } from "./schema";

// A clip as the lists read it: with its clip type's name and sort order.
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

// A clip of any video linked to a project, with what the playback page needs of its video.
export interface ProjectClip extends Clip {
  video_name: string;
  video_path: string;
  // Null for a video added while no bookmark could be made: it plays from its path.
  video_bookmark: string | null;
}

// One video's clips by clip type, then start. A clip whose clip type is gone is not read.
export const SELECT_VIDEO_CLIPS =
  "SELECT c.id, c.video_id, c.clip_type_id, ct.name AS type_name, ct.sort_order, c.start, c.end, c.note, c.created_at " +
  "FROM clips c INNER JOIN clip_types ct ON ct.id = c.clip_type_id " +
  "WHERE c.video_id = $1 ORDER BY ct.sort_order ASC, c.start ASC";

// Every clip of every video linked to the project. Clips of one type from different videos
// interleave by start time.
export const SELECT_PROJECT_CLIPS = `SELECT c.id, c.video_id, v.name AS video_name, v.path AS video_path,
  v.bookmark AS video_bookmark, c.clip_type_id, ct.name AS type_name, ct.sort_order,
  c.start, c.end, c.note, c.created_at
FROM clips c
INNER JOIN videos v ON v.id = c.video_id
INNER JOIN project_videos pv ON pv.video_id = v.id
INNER JOIN clip_types ct ON ct.id = c.clip_type_id
WHERE pv.project_id = $1
ORDER BY ct.sort_order ASC, c.start ASC`;

// Counts every clip of the video, also those whose clip type is gone.
export const SELECT_VIDEO_TOTALS =
  'SELECT COUNT(*) as count, SUM("end" - start) as total_duration FROM clips WHERE video_id = $1';

export const INSERT_CLIP =
  'INSERT INTO clips (id, video_id, clip_type_id, start, "end", note, created_at) ' +
  "VALUES ($1, $2, $3, $4, $5, $6, datetime('now'))";

export const UPDATE_CLIP =
  'UPDATE clips SET clip_type_id = $1, start = $2, "end" = $3, note = $4 WHERE id = $5';

// Playlist items that name the clip stay; the playback page passes over them.
export const DELETE_CLIP = "DELETE FROM clips WHERE id = $1";

// The clip's labels go with it, in the same transaction.
export const DELETE_CLIP_LABELS = "DELETE FROM clip_labels WHERE clip_id = $1";

export interface NewClip {
  videoId: string;
  clipTypeId: number;
  start: number;
  end: number;
  note: string;
}

export interface ClipChange {
  clipTypeId: number;
  start: number;
  end: number;
  note: string;
}

export interface VideoTotals {
  count: number;
  // Seconds; 0 for a video without clips.
  duration: number;
}

const numberOrZero = (value: unknown): number => (typeof value === "number" ? value : 0);

export function clipRoutines(open: () => Promise<Database>) {
  const insertClipWithId = async (id: string, clip: NewClip): Promise<void> => {
    await (await open()).execute(INSERT_CLIP, [
      id,
      clip.videoId,
      clip.clipTypeId,
      clip.start,
      clip.end,
      clip.note,
    ]);
  };
  return {
    async listVideoClips(videoId: string): Promise<Clip[]> {
      return (await open()).select<Clip>(SELECT_VIDEO_CLIPS, [videoId]);
    },

    // The bookmark upgrade first (its failure is ignored), then the clips in loaded order.
    async listProjectClips(projectId: string): Promise<ProjectClip[]> {
      const db = await open();
      await upgradeBookmarkColumn(db);
      return db.select<ProjectClip>(SELECT_PROJECT_CLIPS, [projectId]);
    },

    // The video's clip count and total clip length; a video without clips sums to NULL.
    async videoTotals(videoId: string): Promise<VideoTotals> {
      const [row] = await (await open()).select<{ count: unknown; total_duration: unknown }>(
        SELECT_VIDEO_TOTALS,
        [videoId],
      );
      return { count: numberOrZero(row?.count), duration: numberOrZero(row?.total_duration) };
    },

    // Stamped with a new id and SQLite's time of insertion.
    async insertClip(clip: NewClip): Promise<void> {
      await insertClipWithId(newId(), clip);
    },

    // The same with an id the caller chose (to show the clip before it is stored).
    insertClipWithId,

    async updateClip(id: string, change: ClipChange): Promise<void> {
      const values: SqlValue[] = [change.clipTypeId, change.start, change.end, change.note, id];
      await (await open()).execute(UPDATE_CLIP, values);
    },

    // Together with its labels and its drawings (their tables are made first where an earlier
    // release's database lacks them).
    async deleteClip(id: string): Promise<void> {
      await (await open()).transaction([
        { query: CREATE_CLIP_LABELS, values: [] },
        { query: CREATE_CLIP_DRAWINGS, values: [] },
        { query: DELETE_CLIP_LABELS, values: [id] },
        { query: DELETE_CLIP_DRAWINGS, values: [id] },
        { query: DELETE_CLIP, values: [id] },
      ]);
    },
  };
}

export const {
  listVideoClips,
  listProjectClips,
  videoTotals,
  insertClip,
  insertClipWithId,
  updateClip,
  deleteClip,
} = clipRoutines(loadDatabase);
