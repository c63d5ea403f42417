// Library videos: a name of the user's choosing and a reference to a file on the local disk,
// which is never copied. Added and listed by the video library, listed by the add-video page,
// read one at a time by the analysis page; renamed and deleted from both library pages.
import { type Database, loadDatabase } from "./database";
import { DELETE_VIDEO_DRAWINGS } from "./drawings";
import { newId } from "./ids";
import { localPath, storedPath } from "./mediaPaths";
import {
  CREATE_CLIP_DRAWINGS,
  CREATE_CLIP_LABELS,
  CREATE_VIDEOS,
  upgradeBookmarkColumn,
} from "./schema";

export interface Video {
  id: string;
  name: string;
  path: string;
  // What create_security_bookmark answered for `path`; null when it failed.
  bookmark: string | null;
  created_at: string;
  // Set on a team library's videos, whose files may be elsewhere on this computer or not on
  // it at all.
  shared?: boolean;
}

// A video row as this computer sees it: on a team library, its stored path found under this
// computer's media folder, and no bookmark (one computer's bookmark opens nothing on
// another). The library on this computer's rows stay as they are.
export function onThisComputer<T extends { path: string; bookmark: string | null }>(
  db: Database,
  row: T,
): T {
  if (db.dialect !== "postgres") return row;
  return { ...row, path: localPath(row.path, db.mediaFolder), bookmark: null, shared: true };
}

// Points a video at its file: on a team library, stored relative to the media folder when it
// is under it.
export const SET_VIDEO_PATH = "UPDATE videos SET path = $1, bookmark = $2 WHERE id = $3";

// The whole library, newest first.
export const SELECT_VIDEOS = "SELECT * FROM videos ORDER BY created_at DESC";

export const SELECT_VIDEO = "SELECT * FROM videos WHERE id = $1";

export const INSERT_VIDEO =
  "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ($1, $2, $3, $4, datetime('now'))";

export const RENAME_VIDEO = "UPDATE videos SET name = $1 WHERE id = $2";

// A video's clips (with their labels and drawings, in one transaction), its links to every project, then
// the video itself, each on its own: a failure part-way leaves what the earlier ones did. The
// file on disk is not touched, and playlist items that name the clips stay.
export const DELETE_VIDEO_CLIP_LABELS =
  "DELETE FROM clip_labels WHERE clip_id IN (SELECT id FROM clips WHERE video_id = $1)";
export const DELETE_VIDEO_STATEMENTS: readonly string[] = [
  "DELETE FROM clips WHERE video_id = $1",
  "DELETE FROM project_videos WHERE video_id = $1",
  "DELETE FROM videos WHERE id = $1",
];

export function videoRoutines(open: () => Promise<Database>) {
  return {
    // The add-video page's list: the bookmark upgrade (its failure ignored), then every video.
    async listVideos(): Promise<Video[]> {
      const db = await open();
      await upgradeBookmarkColumn(db);
      return (await db.select<Video>(SELECT_VIDEOS)).map((row) => onThisComputer(db, row));
    },

    // The video library's list: its own create of the table first, then as listVideos.
    async listLibrary(): Promise<Video[]> {
      const db = await open();
      await db.execute(CREATE_VIDEOS);
      await upgradeBookmarkColumn(db);
      return (await db.select<Video>(SELECT_VIDEOS)).map((row) => onThisComputer(db, row));
    },

    // One video after the bookmark upgrade; null when no row has the id.
    async findVideo(id: string): Promise<Video | null> {
      const db = await open();
      await upgradeBookmarkColumn(db);
      const [row] = await db.select<Video>(SELECT_VIDEO, [id]);
      return row ? onThisComputer(db, row) : null;
    },

    // Opens the database, then asks `bookmarkFor` for the file's bookmark (null when none can
    // be made), then stores the entry under a new id.
    async addVideo(
      name: string,
      path: string,
      bookmarkFor: (path: string) => Promise<string | null>,
    ): Promise<void> {
      const db = await open();
      const shared = db.dialect === "postgres";
      const bookmark = shared ? null : await bookmarkFor(path);
      await db.execute(INSERT_VIDEO, [newId(), name, storedPath(path, db.mediaFolder), bookmark]);
    },

    // The file chosen for a video that is not where its path says.
    async setVideoPath(
      id: string,
      path: string,
      bookmarkFor: (path: string) => Promise<string | null>,
    ): Promise<void> {
      const db = await open();
      const shared = db.dialect === "postgres";
      const bookmark = shared ? null : await bookmarkFor(path);
      await db.execute(SET_VIDEO_PATH, [storedPath(path, db.mediaFolder), bookmark, id]);
    },

    async renameVideo(id: string, name: string): Promise<void> {
      await (await open()).execute(RENAME_VIDEO, [name, id]);
    },

    async deleteVideo(id: string): Promise<void> {
      const db = await open();
      const [clips, ...rest] = DELETE_VIDEO_STATEMENTS;
      await db.transaction([
        { query: CREATE_CLIP_LABELS, values: [] },
        { query: CREATE_CLIP_DRAWINGS, values: [] },
        { query: DELETE_VIDEO_CLIP_LABELS, values: [id] },
        { query: DELETE_VIDEO_DRAWINGS, values: [id] },
        { query: clips, values: [id] },
      ]);
      for (const statement of rest) {
        await db.execute(statement, [id]);
      }
    },
  };
}

export const {
  listVideos,
  listLibrary,
  findVideo,
  addVideo,
  setVideoPath,
  renameVideo,
  deleteVideo,
} = videoRoutines(loadDatabase);
