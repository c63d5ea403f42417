// Reading the page's clip types and clips, and storing an edited clip. Every operation opens
// the database anew.
import { DATABASE_URL, Database, type SqlValue } from "../../../data/database";
import { upgradeBookmarkColumn } from "../../../data/schema";
import { SELECT_CLIP_TYPES, SELECT_PROJECT_CLIPS, UPDATE_CLIP } from "./statements";
import type { ClipType, ProjectClip } from "./types";

export const openPageDatabase = (): Promise<Database> => Database.load(DATABASE_URL);

export async function loadClipTypes(): Promise<ClipType[]> {
  const db = await openPageDatabase();
  return db.select<ClipType>(SELECT_CLIP_TYPES);
}

// The bookmark upgrade first (its failure is ignored), then the clips in loaded order.
export async function loadProjectClips(projectId: string): Promise<ProjectClip[]> {
  const db = await openPageDatabase();
  await upgradeBookmarkColumn(db);
  return db.select<ProjectClip>(SELECT_PROJECT_CLIPS, [projectId]);
}

export interface ClipUpdate {
  clipTypeId: number;
  start: number;
  end: number;
  note: string;
}

export async function updateClip(clipId: string, update: ClipUpdate): Promise<void> {
  const db = await openPageDatabase();
  const values: SqlValue[] = [update.clipTypeId, update.start, update.end, update.note, clipId];
  await db.execute(UPDATE_CLIP, values);
}
