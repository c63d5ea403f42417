// Reads what the project detail page shows: the project, its linked videos (newest library
// entry first) and, one video after another, each video's clip count and total clip length.
import type { Database, Project } from "../../data";

export const SELECT_PROJECT = "SELECT * FROM projects WHERE id = $1";
export const SELECT_LINKED_VIDEOS =
  "SELECT v.* FROM videos v INNER JOIN project_videos pv ON pv.video_id = v.id WHERE pv.project_id = $1 ORDER BY v.created_at DESC";
// Counts every clip of the video, also those whose clip type is gone.
export const SELECT_VIDEO_TOTALS =
  "SELECT COUNT(*) as count, SUM(end - start) as total_duration FROM clips WHERE video_id = $1";

export interface LinkedVideo {
  id: string;
  name: string;
  path: string;
  bookmark: string | null;
  created_at: string;
}

export interface VideoTotals {
  count: number;
  // Seconds; 0 for a video without clips.
  duration: number;
}

export interface ProjectDetail {
  // Null when no row has the id.
  project: Project | null;
  videos: LinkedVideo[];
  totals: Map<string, VideoTotals>;
}

const numberOrZero = (value: unknown): number => (typeof value === "number" ? value : 0);

// What a load tells as soon as it knows it, before the totals have arrived.
export interface LoadProgress {
  project?: (project: Project | null) => void;
  videos?: (videos: LinkedVideo[]) => void;
}

export async function loadProjectDetail(
  db: Pick<Database, "select">,
  id: string,
  progress: LoadProgress = {},
): Promise<ProjectDetail> {
  const [project] = await db.select<Project>(SELECT_PROJECT, [id]);
  progress.project?.(project ?? null);
  const videos = await db.select<LinkedVideo>(SELECT_LINKED_VIDEOS, [id]);
  progress.videos?.(videos);
  const totals = new Map<string, VideoTotals>();
  for (const video of videos) {
    const [row] = await db.select<{ count: unknown; total_duration: unknown }>(
      SELECT_VIDEO_TOTALS,
      [video.id],
    );
    totals.set(video.id, {
      count: numberOrZero(row?.count),
      duration: numberOrZero(row?.total_duration),
    });
  }
  return { project: project ?? null, videos, totals };
}

// The project's figures: the sums over its videos.
export function projectTotals(totals: Map<string, VideoTotals>): VideoTotals {
  let count = 0;
  let duration = 0;
  for (const t of totals.values()) {
    count += t.count;
    duration += t.duration;
  }
  return { count, duration };
}
