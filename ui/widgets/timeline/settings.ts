// What the two pages that show a clip timeline do differently.

export interface TimelineSettings {
  laneHeight: number;
  barTop: number;
  barHeight: number;
  // The scroll box grows with its lanes up to this height, then scrolls.
  maxScrollHeight: number;
  lanePlayButtonSize: number;
  // Lane play button and clip count badge: only on lanes with clips, or on every lane.
  lanePlayButtonOnEmptyLanes: boolean;
  badgeOnEmptyLanes: boolean;
  // Tooltip of a lane's play button, none for no tooltip.
  lanePlayTooltip: ((typeName: string, clipCount: number) => string) | null;
  // Header play-all button: its text, whether a play icon stands before the text, its tooltip.
  playAllText: (count: number) => string;
  playAllIcon: boolean;
  playAllTooltip: string | null;
  // Long clip type names end in an ellipsis (otherwise they wrap within the lane).
  ellipsizeNames: boolean;
  // Draw nothing while no lane is passed in.
  hideWithoutLanes: boolean;
}

// The video analysis page: every selected clip type has a lane, also those without clips.
export const ANALYSIS_TIMELINE: TimelineSettings = {
  laneHeight: 32,
  barTop: 6,
  barHeight: 20,
  maxScrollHeight: 156,
  lanePlayButtonSize: 18,
  lanePlayButtonOnEmptyLanes: false,
  badgeOnEmptyLanes: false,
  // The application's fixed wording.
  lanePlayTooltip: (typeName, clipCount) => `All ${typeName} clips play (${clipCount})`,
  playAllText: (count) => `All (${count})`,
  playAllIcon: true,
  playAllTooltip: "Play All Clips in Timeline",
  ellipsizeNames: true,
  hideWithoutLanes: true,
};

// The project playback page: only clip types with shown clips have a lane.
export const PLAYBACK_TIMELINE: TimelineSettings = {
  laneHeight: 40,
  barTop: 8,
  barHeight: 24,
  maxScrollHeight: 400,
  lanePlayButtonSize: 20,
  lanePlayButtonOnEmptyLanes: true,
  badgeOnEmptyLanes: true,
  lanePlayTooltip: null,
  playAllText: (count) => `▶ All (${count})`,
  playAllIcon: false,
  playAllTooltip: null,
  ellipsizeNames: false,
  hideWithoutLanes: false,
};
