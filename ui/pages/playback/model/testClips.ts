// Small clip records for the page's unit tests.

import type { ProjectClip } from "../../../data/clips";
import type { ClipType } from "../../../data/clipTypes";

export const TYPES: ClipType[] = [
  { id: 1, name: "Attack", sort_order: 1 },
  { id: 2, name: "Defence", sort_order: 2 },
  { id: 3, name: "Set piece", sort_order: 3 },
];

// A clip "<id>" of type `typeId` in video `videoId`, from `start` to `end`.
export function clip(
  id: string,
  typeId = 1,
  videoId = "v1",
  start = 0,
  end = start + 1,
): ProjectClip {
  const type = TYPES.find((t) => t.id === typeId) ?? TYPES[0];
  return {
    id,
    video_id: videoId,
    video_name: `Video ${videoId}`,
    video_path: `/videos/${videoId}.mp4`,
    video_bookmark: null,
    clip_type_id: type.id,
    type_name: type.name,
    sort_order: type.sort_order,
    start,
    end,
    note: null,
    created_at: "2024-05-01 10:00:00",
  };
}

export const ids = (clips: readonly { id: string }[]): string[] => clips.map((c) => c.id);
