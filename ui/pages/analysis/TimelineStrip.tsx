// The strip along the bottom of the page with the clip timeline. It alone follows the play
// head time, so the rest of the page is not drawn again on every time report.
import { useSyncExternalStore } from "react";
import type { Clip } from "../../data/clips";
import type { TimeStore } from "../../widgets/player/timeStore";
import { ANALYSIS_TIMELINE, ClipTimeline, type TimelineLane } from "../../widgets/timeline";
import type { TimelineClip } from "../../widgets/timeline/types";

interface TimelineStripProps {
  playHead: TimeStore;
  duration: number;
  lanes: readonly TimelineLane<Clip>[];
  hasClipTypes: boolean;
  shownClipCount: number;
  nowPlaying: string | null;
  onSeek: (seconds: number, scrubbing: boolean) => void;
  onGoToClip: (clip: Clip) => void;
  onPlayAll: () => void;
  onPlayLane: (lane: TimelineLane<Clip>) => void;
  drawingCount?: (clip: TimelineClip) => number;
}

export function TimelineStrip({ playHead, ...props }: TimelineStripProps) {
  const playHeadTime = useSyncExternalStore(playHead.subscribe, playHead.get);
  return (
    <div className="an-timeline-strip">
      <ClipTimeline
        settings={ANALYSIS_TIMELINE}
        duration={props.duration}
        playHeadTime={playHeadTime}
        lanes={props.lanes}
        hasClipTypes={props.hasClipTypes}
        shownClipCount={props.shownClipCount}
        nowPlayingLabel={props.nowPlaying}
        onSeek={props.onSeek}
        onGoToClip={props.onGoToClip}
        onPlayAll={props.onPlayAll}
        onPlayLane={props.onPlayLane}
        drawingCount={props.drawingCount}
      />
    </div>
  );
}
