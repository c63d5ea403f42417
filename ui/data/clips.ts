// Clips: the tagged stretches of a video. Read for one video (the analysis page), for every
// video of a project (the playback page) and as per-video totals (the project detail page);
// written by the analysis page (insert, update, delete) and the playback page (update).
import { type Database, loadDatabase, type SqlValue, type Statement } from "./database";
import { DELETE_CLIP_DRAWINGS } from "./drawings";
import { newId } from "./ids";
import { localPath } from "./mediaPaths";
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

// An edit made on what the page loaded: the clip is changed only while it still has the values
// the page loaded ($1 … $5), so that a change someone else stored meanwhile is never silently
// overwritten. An empty note and no note count alike.
const CLIP_AS_LOADED =
  "id = $1 AND clip_type_id = $2 AND start = $3 AND \"end\" = $4 AND COALESCE(note, '') = COALESCE($5, '')";

export const UPDATE_CLIP_AS_LOADED = `UPDATE clips SET clip_type_id = $6, start = $7, "end" = $8, note = $9 WHERE ${CLIP_AS_LOADED}`;

// 1 while the clip still has the loaded values, else 0.
export const COUNT_CLIP_AS_LOADED = `SELECT COUNT(*) AS n FROM clips WHERE ${CLIP_AS_LOADED}`;

// Fails its transaction (a row without a clip id cannot be stored) when the clip no longer has
// the loaded values: the statement that goes first when the clip's change is stored together
// with other statements.
export const REFUSE_CLIP_CHANGED =
  "INSERT INTO clip_labels (clip_id, label_id) SELECT NULL, NULL WHERE NOT EXISTS " +
  `(SELECT 1 FROM clips WHERE ${CLIP_AS_LOADED})`;

export const CLIP_CHANGED_ELSEWHERE =
  "This clip was changed by someone else. Reload to see the change.";

const asLoaded = (id: string, loaded: ClipChange): SqlValue[] => [
  id,
  loaded.clipTypeId,
  loaded.start,
  loaded.end,
  loaded.note,
];

// The clip's change made on what the page loaded, as statements of a transaction: the refusal
// first, then the change.
export function clipChangeStatements(
  id: string,
  change: ClipChange,
  loaded: ClipChange,
): Statement[] {
  return [
    { query: REFUSE_CLIP_CHANGED, values: asLoaded(id, loaded) },
    { query: UPDATE_CLIP, values: [change.clipTypeId, change.start, change.end, change.note, id] },
  ];
}

// What a clip the page loaded shows as its editable values.
export const loadedValues = (clip: {
  clip_type_id: number;
  start: number;
  end: number;
  note: string | null;
}): ClipChange => ({
  clipTypeId: clip.clip_type_id,
  start: clip.start,
  end: clip.end,
  note: clip.note ?? "",
});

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
      const rows = await db.select<ProjectClip>(SELECT_PROJECT_CLIPS, [projectId]);
      if (db.dialect !== "postgres") return rows;
      // A team library's videos as this computer sees them (videos.ts).
      return rows.map((row) => ({
        ...row,
        video_path: localPath(row.video_path, db.mediaFolder),
        video_bookmark: null,
      }));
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

    // With `loaded` (the values the page loaded), refused with CLIP_CHANGED_ELSEWHERE when the
    // clip has other values by now (or is gone).
    async updateClip(id: string, change: ClipChange, loaded?: ClipChange): Promise<void> {
      const db = await open();
      if (loaded === undefined) {
        const values: SqlValue[] = [change.clipTypeId, change.start, change.end, change.note, id];
        await db.execute(UPDATE_CLIP, values);
        return;
      }
      const { rowsAffected } = await db.execute(UPDATE_CLIP_AS_LOADED, [
        ...asLoaded(id, loaded),
        change.clipTypeId,
        change.start,
        change.end,
        change.note,
      ]);
      if (rowsAffected === 0) throw CLIP_CHANGED_ELSEWHERE;
    },

    // After a failed transaction that began with clipChangeStatements: the refusal's text when
    // the clip no longer has the loaded values, else the failure as it was.
    async changedElsewhere(error: unknown, id: string, loaded: ClipChange): Promise<unknown> {
      try {
        const [row] = await (await open()).select<{ n: unknown }>(
          COUNT_CLIP_AS_LOADED,
          asLoaded(id, loaded),
        );
        return Number(row?.n) === 0 ? CLIP_CHANGED_ELSEWHERE : error;
      } catch {
        return error;
      }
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
  changedElsewhere,
  deleteClip,
} = clipRoutines(loadDatabase);
