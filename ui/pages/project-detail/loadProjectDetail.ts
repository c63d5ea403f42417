// Reads what the project detail page shows, on one loaded database: the project, its linked
// videos (newest library entry first) and, one video after another, each video's clip count
// and total clip length.
import { clipRoutines, type VideoTotals } from "../../data/clips";
import type { Database } from "../../data/database";
import { linkRoutines } from "../../data/links";
import { type Project, projectRoutines } from "../../data/projects";
import type { Video } from "../../data/videos";

export interface ProjectDetail {
  // Null when no row has the id.
  project: Project | null;
  videos: Video[];
  totals: Map<string, VideoTotals>;
}

// What a load tells as soon as it knows it, before the totals have arrived.
export interface LoadProgress {
  project?: (project: Project | null) => void;
  videos?: (videos: Video[]) => void;
}

export async function loadProjectDetail(
  open: () => Promise<Database>,
  id: string,
  progress: LoadProgress = {},
): Promise<ProjectDetail> {
  const project = await projectRoutines(open).findProject(id);
  progress.project?.(project);
  const videos = await linkRoutines(open).listProjectVideos(id);
  progress.videos?.(videos);
  const totals = new Map<string, VideoTotals>();
  const { videoTotals } = clipRoutines(open);
  for (const video of videos) totals.set(video.id, await videoTotals(video.id));
  return { project, videos, totals };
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
