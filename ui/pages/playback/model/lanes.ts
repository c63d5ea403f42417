// The timeline's lanes on the playback page: only the clip types that have shown clips, in
// clip type order, each with its shown clips in loaded order (not in the custom order).
import type { TimelineLane } from "../../../widgets/timeline";
import type { ClipType, ProjectClip } from "./types";

export function timelineLanes(
  clipTypes: readonly ClipType[],
  clips: readonly ProjectClip[],
  shown: readonly ProjectClip[],
): TimelineLane<ProjectClip>[] {
  const shownIds = new Set(shown.map((clip) => clip.id));
  const lanes: TimelineLane<ProjectClip>[] = [];
  for (const type of clipTypes) {
    const laneClips = clips.filter((c) => c.clip_type_id === type.id && shownIds.has(c.id));
    if (laneClips.length > 0) lanes.push({ id: type.id, name: type.name, clips: laneClips });
  }
  return lanes;
}
