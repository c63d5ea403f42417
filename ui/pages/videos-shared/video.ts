// Library videos as the pages read them, and the statements that the video library and the
// add-video page share. Every statement is a fixed text; values are bound.
import { DATABASE_URL, Database } from "../../data/database";

export interface VideoRow {
  id: string;
  name: string;
  path: string;
  bookmark: string | null;
  created_at: string;
}

// The whole library, newest first.
export const SELECT_VIDEOS = "SELECT * FROM videos ORDER BY created_at DESC";

export const RENAME_VIDEO = "UPDATE videos SET name = $1 WHERE id = $2";

// A video's clips, its links to every project, then the video itself. The file on disk is
// not touched.
export const DELETE_VIDEO_STATEMENTS: readonly string[] = [
  "DELETE FROM clips WHERE video_id = $1",
  "DELETE FROM project_videos WHERE video_id = $1",
  "DELETE FROM videos WHERE id = $1",
];

export const openLibraryDatabase = (): Promise<Database> => Database.load(DATABASE_URL);

export async function renameVideo(id: string, name: string): Promise<void> {
  const db = await openLibraryDatabase();
  await db.execute(RENAME_VIDEO, [name, id]);
}

// Runs the three statements one after another; a failure stops there and leaves what the
// earlier ones did.
export async function deleteVideo(id: string): Promise<void> {
  const db = await openLibraryDatabase();
  for (const statement of DELETE_VIDEO_STATEMENTS) {
    await db.execute(statement, [id]);
  }
}

// "Are you sure you want to delete "Final"?" and the consequence on the next line.
export const deleteVideoQuestion = (name: string): string =>
  `Are you sure you want to delete "${name}"?\nThis will also remove all clips and project connections.`;
