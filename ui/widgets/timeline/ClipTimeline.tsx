import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { clipTimeText } from "../../lib/timeText";
import {
  contentWidth,
  drawableDuration,
  drawnStretch,
  followScrollLeft,
  pointerTime,
  type Stretch,
  timeToContentX,
  ZOOM_START,
  zoomIn,
  zoomOut,
  zoomText,
} from "./geometry";
import { LabelColumn } from "./LabelColumn";
import { PlayHead } from "./PlayHead";
import { PlayheadDrag } from "./playheadDrag";
import type { TimelineSettings } from "./settings";
import { stabiliseLanes } from "./stableLanes";
import { HeaderStart, ZoomControls } from "./TimelineHeader";
import { TimelineTracks } from "./TimelineTracks";
import type { TimelineClip, TimelineLane } from "./types";
import "./timeline.css";

export interface ClipTimelineProps<C extends TimelineClip = TimelineClip> {
  // The page's differences: ANALYSIS_TIMELINE or PLAYBACK_TIMELINE.
  settings: TimelineSettings;
  // The loaded video's duration in seconds; 0 (or NaN) until the player has read it.
  duration: number;
  // The page's current time in seconds.
  playHeadTime: number;
  // One lane per clip type, in clip type order, each with its clips in the page's order.
  lanes: readonly TimelineLane<C>[];
  // Whether the page has loaded at least one clip type.
  hasClipTypes: boolean;
  // Number of clips in the page's shown list (the header's play-all button).
  shownClipCount: number;
  // What plays now, normally a clip type name; null (or empty) for nothing.
  nowPlayingLabel: string | null;
  // The video the player holds, named beside the now-playing label where clips of several
  // videos share the timeline.
  nowPlayingVideo?: string | null;
  // Click on the ruler or a lane, and every mouse move while the play head is dragged
  // (`scrubbing`: the page may let a seek still under way finish first).
  onSeek: (seconds: number, scrubbing: boolean) => void;
  // Click on a clip's bar (instead of a seek).
  onGoToClip: (clip: C) => void;
  onPlayAll: () => void;
  onPlayLane: (lane: TimelineLane<C>) => void;
  // How many drawings a clip has, for the pencil mark on its bar.
  drawingCount?: (clip: TimelineClip) => number;
}

// Whether the timeline has anything to draw.
export function timelineShown(
  settings: TimelineSettings,
  duration: number,
  hasClipTypes: boolean,
  laneCount: number,
): boolean {
  return (
    drawableDuration(duration) && hasClipTypes && (laneCount > 0 || !settings.hideWithoutLanes)
  );
}

// The zoomable clip timeline under a player: a ruler, one lane of clip bars per clip type and
// the play head. It keeps its own zoom and follow mode for as long as it stays mounted, so a
// page mounts it once and lets it draw nothing while there is nothing to draw.
//
// It is drawn again on every time report; lanes and bars are memoised so that only the play
// head, the time text and the scroll offset change then. The page's callbacks may be new
// functions on every render.
export function ClipTimeline<C extends TimelineClip>(props: ClipTimelineProps<C>) {
  const { settings, duration, playHeadTime, hasClipTypes, shownClipCount, nowPlayingLabel } = props;
  const [zoom, setZoom] = useState(ZOOM_START);
  const [follow, setFollow] = useState(true);
  const scrollRef = useRef<HTMLDivElement>(null);
  // The stretch of track whose bars are drawn; all bars where there is no window to measure.
  const [stretch, setStretch] = useState<Stretch | null>(() =>
    typeof window === "undefined" ? null : drawnStretch(0, window.innerWidth),
  );
  const measureStretch = useCallback(() => {
    const box = scrollRef.current;
    if (!box) return;
    const next = drawnStretch(box.scrollLeft, box.clientWidth);
    setStretch((held) => (held && held.from === next.from && held.to === next.to ? held : next));
  }, []);

  // The drawn lanes keep their identity while they draw the same.
  const drawnLanesRef = useRef<readonly TimelineLane<C>[]>([]);
  const lanes = stabiliseLanes(drawnLanesRef.current, props.lanes);

  // The latest props and zoom, for event handlers that are made once.
  const latest = useRef({ props, zoom });
  useLayoutEffect(() => {
    drawnLanesRef.current = lanes;
    latest.current = { props, zoom };
  });

  const seekTo = useCallback((pointerX: number, scrubbing: boolean) => {
    const box = scrollRef.current;
    if (!box) return;
    const { props: current, zoom: currentZoom } = latest.current;
    const left = box.getBoundingClientRect().left + box.clientLeft;
    const seconds = pointerTime(pointerX, left, box.scrollLeft, currentZoom, current.duration);
    if (seconds !== null) current.onSeek(seconds, scrubbing);
  }, []);
  const seekAt = useCallback((pointerX: number) => seekTo(pointerX, false), [seekTo]);

  const [drag] = useState(
    () => new PlayheadDrag({ setFollow, seekAt: (pointerX) => seekTo(pointerX, true) }),
  );
  useEffect(() => {
    const onMove = (event: MouseEvent) => drag.move(event.clientX);
    const onUp = () => drag.release();
    window.addEventListener("mousemove", onMove);
    window.addEventListener("mouseup", onUp);
    return () => {
      window.removeEventListener("mousemove", onMove);
      window.removeEventListener("mouseup", onUp);
      drag.dispose();
    };
  }, [drag]);
  const onHandlePress = useCallback(() => drag.press(), [drag]);

  const onBarClick = useCallback((laneIndex: number, clipId: string) => {
    const clip = latest.current.props.lanes[laneIndex]?.clips.find((c) => c.id === clipId);
    if (clip) latest.current.props.onGoToClip(clip);
  }, []);
  const onPlayLane = useCallback((laneIndex: number) => {
    const lane = latest.current.props.lanes[laneIndex];
    if (lane) latest.current.props.onPlayLane(lane);
  }, []);
  const onPlayAll = useCallback(() => latest.current.props.onPlayAll(), []);
  const onZoomIn = useCallback(() => setZoom(zoomIn), []);
  const onZoomOut = useCallback(() => setZoom(zoomOut), []);

  const shown = timelineShown(settings, duration, hasClipTypes, lanes.length);
  const width = contentWidth(shown ? duration : 0, zoom);

  // Follow mode keeps the play head in the middle of the box; the bars there are drawn before
  // the frame is painted.
  useLayoutEffect(() => {
    const box = scrollRef.current;
    if (!follow || !shown || !box) return;
    box.scrollLeft = followScrollLeft(playHeadTime, zoom, box.clientWidth, width);
    measureStretch();
  }, [follow, shown, playHeadTime, zoom, width, measureStretch]);

  // The user's own scrolling and a box that changes its width move the drawn stretch as well.
  useLayoutEffect(() => {
    const box = scrollRef.current;
    if (!shown || !box) return;
    measureStretch();
    box.addEventListener("scroll", measureStretch, { passive: true });
    const resize =
      typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measureStretch);
    resize?.observe(box);
    return () => {
      box.removeEventListener("scroll", measureStretch);
      resize?.disconnect();
    };
  }, [shown, measureStretch]);

  if (!shown) return null;
  return (
    <section className="tl" data-testid="clip-timeline">
      <div className="tl-header">
        <HeaderStart
          settings={settings}
          shownClipCount={shownClipCount}
          nowPlayingLabel={nowPlayingLabel}
          nowPlayingVideo={props.nowPlayingVideo ?? null}
          onPlayAll={onPlayAll}
        />
        <span className="tl-spacer" />
        <span className="tl-time" data-testid="timeline-time" title="Play head">
          {clipTimeText(playHeadTime)}
        </span>
        <ZoomControls text={zoomText(zoom)} onZoomOut={onZoomOut} onZoomIn={onZoomIn} />
      </div>
      <div
        ref={scrollRef}
        className="tl-scroll"
        data-testid="timeline-scroll"
        style={{ maxHeight: settings.maxScrollHeight }}
      >
        <div className="tl-content" style={{ width }}>
          <LabelColumn lanes={lanes} settings={settings} onPlayLane={onPlayLane} />
          <TimelineTracks
            lanes={lanes}
            duration={duration}
            zoom={zoom}
            settings={settings}
            stretch={stretch}
            drawingCount={props.drawingCount}
            onBarClick={onBarClick}
            onTrackClick={seekAt}
          />
          <PlayHead x={timeToContentX(playHeadTime, zoom)} onHandlePress={onHandlePress} />
        </div>
      </div>
    </section>
  );
}
