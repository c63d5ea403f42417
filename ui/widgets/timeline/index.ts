export { ClipTimeline, type ClipTimelineProps, timelineShown } from "./ClipTimeline";
export { ANALYSIS_TIMELINE, PLAYBACK_TIMELINE, type TimelineSettings } from "./settings";
export type { TimelineClip, TimelineLane } from "./types";
