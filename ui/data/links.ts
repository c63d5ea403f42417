// Links between projects and library videos (project_videos): which videos a project uses.
// A project's and a video's deletions remove their links (projects.ts, videos.ts).
import { type Database, loadDatabase } from "./database";
import { newId } from "./ids";
import { onThisComputer, type Video } from "./videos";

// The project's videos, newest library entry first.
export const SELECT_PROJECT_VIDEOS =
  "SELECT v.* FROM videos v INNER JOIN project_videos pv ON pv.video_id = v.id WHERE pv.project_id = $1 ORDER BY v.created_at DESC";

export const SELECT_LINKED_VIDEO_IDS = "SELECT video_id FROM project_videos WHERE project_id = $1";

// A second link of the same video to the same project leaves the table as it was.
export const LINK_VIDEO =
  "INSERT INTO project_videos (id, project_id, video_id, created_at) VALUES ($1, $2, $3, datetime('now')) ON CONFLICT DO NOTHING";

export function linkRoutines(open: () => Promise<Database>) {
  return {
    async listProjectVideos(projectId: string): Promise<Video[]> {
      const db = await open();
      const rows = await db.select<Video>(SELECT_PROJECT_VIDEOS, [projectId]);
      return rows.map((row) => onThisComputer(db, row));
    },

    async linkedVideoIds(projectId: string): Promise<string[]> {
      const rows = await (await open()).select<{ video_id: string }>(SELECT_LINKED_VIDEO_IDS, [
        projectId,
      ]);
      return rows.map((row) => row.video_id);
    },

    // Nothing checks that the project exists: the link is stored for whatever id is given.
    async linkVideo(projectId: string, videoId: string): Promise<void> {
      await (await open()).execute(LINK_VIDEO, [newId(), projectId, videoId]);
    },
  };
}

export const { listProjectVideos, linkedVideoIds, linkVideo } = linkRoutines(loadDatabase);
