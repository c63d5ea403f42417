// The clip timeline under the player, with the playback page's settings; it follows the
// controller itself, so time reports redraw it without the clip list. Until a clip's video is
// in the player the timeline cannot be drawn; an empty strip of its height keeps its place,
// so the list below does not move when it appears.
import { memo, useSyncExternalStore } from "react";
import type { ProjectClip } from "../../data/clips";
import {
  ClipTimeline,
  PLAYBACK_TIMELINE,
  type TimelineLane,
  timelineShown,
} from "../../widgets/timeline";
import { RULER_HEIGHT } from "../../widgets/timeline/geometry";
import type { TimelineClip } from "../../widgets/timeline/types";
import type { PlaybackController } from "./model/playbackController";

export interface PlaybackTimelineProps {
  controller: PlaybackController;
  lanes: readonly TimelineLane<ProjectClip>[];
  hasClipTypes: boolean;
  shownClipCount: number;
  onPlayAll: () => void;
  drawingCount?: (clip: TimelineClip) => number;
}

// The height of the timeline's scroll box for this many lanes.
export const scrollBoxHeight = (laneCount: number): number =>
  Math.min(
    PLAYBACK_TIMELINE.maxScrollHeight,
    RULER_HEIGHT + laneCount * PLAYBACK_TIMELINE.laneHeight,
  );

// Drawn again on the controller's changes and when its lanes change, not on every change of
// the page (a keystroke in an edit form).
export const PlaybackTimeline = memo(function PlaybackTimeline({
  controller,
  lanes,
  hasClipTypes,
  shownClipCount,
  onPlayAll,
  drawingCount,
}: PlaybackTimelineProps) {
  const playback = useSyncExternalStore(controller.subscribe, controller.getSnapshot);
  if (hasClipTypes && !timelineShown(PLAYBACK_TIMELINE, playback.duration, true, lanes.length)) {
    return (
      <section className="tl" data-testid="timeline-placeholder">
        <div className="tl-header">
          <span className="tl-caption">Timeline</span>
          <span className="pb-timeline-hint">Shown once a clip is playing</span>
        </div>
        <div style={{ height: scrollBoxHeight(lanes.length) }} />
      </section>
    );
  }
  return (
    <ClipTimeline
      settings={PLAYBACK_TIMELINE}
      duration={playback.duration}
      playHeadTime={playback.playHeadTime}
      lanes={lanes}
      hasClipTypes={hasClipTypes}
      shownClipCount={shownClipCount}
      nowPlayingLabel={playback.nowPlaying}
      nowPlayingVideo={playback.playerVideoName}
      onSeek={(seconds, scrubbing) => controller.seek(seconds, scrubbing)}
      onGoToClip={(clip) => controller.goTo(clip)}
      onPlayAll={onPlayAll}
      onPlayLane={(lane) => controller.playList(lane.clips)}
      drawingCount={drawingCount}
    />
  );
});
