import { type CSSProperties, type MouseEvent, memo, type ReactElement } from "react";
import { clipTimeText, rulerTimeText } from "../../lib/timeText";
import { drawingsText } from "../drawing/drawingCount";
import {
  barBox,
  barInStretch,
  RULER_HEIGHT,
  rulerTicks,
  type Stretch,
  timeToTrackX,
  trackWidth,
} from "./geometry";
import type { TimelineSettings } from "./settings";
import type { TimelineClip, TimelineLane } from "./types";

// The clip type and times; then the video's name when the clip carries one.
export function barTooltip(clip: TimelineClip, drawings = 0): string {
  let text = `${clip.type_name} ${clipTimeText(clip.start)} - ${clipTimeText(clip.end)}`;
  if (clip.video_name) text = `${text} · ${clip.video_name}`;
  return drawings > 0 ? `${text} · ${drawingsText(drawings)}` : text;
}

const Ruler = memo(function Ruler({ duration, zoom }: { duration: number; zoom: number }) {
  return (
    <div className="tl-ruler" data-testid="timeline-ruler" style={{ height: RULER_HEIGHT }}>
      {rulerTicks(duration).map((tick) => (
        <div
          key={tick.seconds}
          className={tick.wholeMinute ? "tl-tick tl-minute" : "tl-tick"}
          data-testid="timeline-tick"
          style={{ left: timeToTrackX(tick.seconds, zoom), height: RULER_HEIGHT }}
        >
          {rulerTimeText(tick.seconds)}
        </div>
      ))}
    </div>
  );
});

// The lane's colour reaches its bars through one custom property, at 0.8 opacity as an
// eight-digit hex colour, so no bar needs a style of its own for it.
function laneStyle(height: number, color: string | undefined): CSSProperties {
  return color ? ({ height, "--tl-bar-fill": `${color}CC` } as CSSProperties) : { height };
}

interface BarProps {
  clip: TimelineClip;
  zoom: number;
  top: number;
  height: number;
  drawings: number;
}

const Bar = memo(function Bar({ clip, zoom, top, height, drawings }: BarProps) {
  const box = barBox(clip.start, clip.end, zoom);
  return (
    <div
      className="tl-bar"
      data-testid="timeline-bar"
      data-clip-id={clip.id}
      title={barTooltip(clip, drawings)}
      style={{ marginLeft: box.left, width: box.width, marginTop: top, height }}
    >
      {drawings > 0 ? (
        <span className="tl-bar-drawings" data-testid="bar-drawings">
          ✎{drawings}
        </span>
      ) : null}
    </div>
  );
});

interface LaneTrackProps {
  lane: TimelineLane;
  index: number;
  last: boolean;
  zoom: number;
  settings: TimelineSettings;
  // Only bars within this stretch are drawn; all of them without one.
  stretch: Stretch | null;
  drawingCount?: (clip: TimelineClip) => number;
}

// One lane and its bars. The bars share the lane's single grid cell, each moved into place by
// its margins: unlike absolutely positioned boxes they need no paint layer each, which keeps
// the browser's per-frame work independent of the number of clips. Bars carry their clip's
// id; clicks are handled once for all of them by the tracks. Bars far from the
// visible part of the track are not drawn, so a zoom step or a new clip costs what the visible
// part holds.
const LaneTrack = memo(function LaneTrack({
  lane,
  index,
  last,
  zoom,
  settings,
  stretch,
  drawingCount,
}: LaneTrackProps) {
  const bars: ReactElement[] = [];
  for (const clip of lane.clips) {
    if (stretch && !barInStretch(barBox(clip.start, clip.end, zoom), stretch)) continue;
    bars.push(
      <Bar
        key={clip.id}
        clip={clip}
        zoom={zoom}
        top={settings.barTop}
        height={settings.barHeight}
        drawings={drawingCount?.(clip) ?? 0}
      />,
    );
  }
  return (
    <div
      className={last ? "tl-lane" : "tl-lane tl-separator"}
      data-testid="timeline-lane"
      data-lane-index={index}
      style={laneStyle(settings.laneHeight, lane.color)}
    >
      {bars}
    </div>
  );
});

interface TracksProps {
  lanes: readonly TimelineLane[];
  duration: number;
  zoom: number;
  settings: TimelineSettings;
  stretch: Stretch | null;
  drawingCount?: (clip: TimelineClip) => number;
  // A click on a bar, given by lane and clip id.
  onBarClick: (laneIndex: number, clipId: string) => void;
  // A click on the ruler or on a lane outside the bars, at window x `pointerX`.
  onTrackClick: (pointerX: number) => void;
}

// The ruler and the lanes, right of the label column.
export const TimelineTracks = memo(function TimelineTracks({
  lanes,
  duration,
  zoom,
  settings,
  stretch,
  drawingCount,
  onBarClick,
  onTrackClick,
}: TracksProps) {
  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const target = event.target as Element;
    const bar = target.closest<HTMLElement>("[data-clip-id]");
    const lane = bar?.closest<HTMLElement>("[data-lane-index]");
    if (bar && lane) {
      onBarClick(Number(lane.dataset.laneIndex), bar.dataset.clipId ?? "");
    } else {
      onTrackClick(event.clientX);
    }
  };
  return (
    // biome-ignore lint/a11y/useKeyWithClickEvents: pointer seeking; the page's keys move the player
    // biome-ignore lint/a11y/noStaticElementInteractions: the track is a pointer surface
    <div
      className="tl-tracks"
      data-testid="timeline-tracks"
      style={{ width: trackWidth(duration, zoom) }}
      onClick={onClick}
    >
      <Ruler duration={duration} zoom={zoom} />
      {lanes.map((lane, i) => (
        <LaneTrack
          key={lane.id}
          lane={lane}
          index={i}
          last={i === lanes.length - 1}
          zoom={zoom}
          settings={settings}
          stretch={stretch}
          drawingCount={drawingCount}
        />
      ))}
    </div>
  );
});
