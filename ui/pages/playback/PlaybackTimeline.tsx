// The clip timeline under the player, with the playback page's settings; it follows the
// controller itself, so time reports redraw it without the clip list.
import { useSyncExternalStore } from "react";
import type { ProjectClip } from "../../data/clips";
import { ClipTimeline, PLAYBACK_TIMELINE, type TimelineLane } from "../../widgets/timeline";
import type { PlaybackController } from "./model/playbackController";

export interface PlaybackTimelineProps {
  controller: PlaybackController;
  lanes: readonly TimelineLane<ProjectClip>[];
  hasClipTypes: boolean;
  shownClipCount: number;
  onPlayAll: () => void;
}

export function PlaybackTimeline({
  controller,
  lanes,
  hasClipTypes,
  shownClipCount,
  onPlayAll,
}: PlaybackTimelineProps) {
  const playback = useSyncExternalStore(controller.subscribe, controller.getSnapshot);
  return (
    <ClipTimeline
      settings={PLAYBACK_TIMELINE}
      duration={playback.duration}
      playHeadTime={playback.playHeadTime}
      lanes={lanes}
      hasClipTypes={hasClipTypes}
      shownClipCount={shownClipCount}
      nowPlayingLabel={playback.nowPlaying}
      onSeek={(seconds) => controller.seek(seconds)}
      onGoToClip={(clip) => controller.goTo(clip)}
      onPlayAll={onPlayAll}
      onPlayLane={(lane) => controller.playList(lane.clips)}
    />
  );
}
