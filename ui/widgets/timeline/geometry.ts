// Timeline geometry. Lengths are CSS pixels. Track x is measured from the left end of the
// ruler and lanes; content x from the left end of the scrollable content, which starts with
// the label column.

export const LABEL_WIDTH = 140;
export const RULER_HEIGHT = 28;
export const MIN_TRACK_WIDTH = 800;
export const MIN_BAR_WIDTH = 4;
export const TICK_INTERVAL = 30;

export const ZOOM_START = 4;
export const ZOOM_MIN = 0.5;
export const ZOOM_MAX = 30;
export const ZOOM_STEP = 1.5;

export const PLAYHEAD_WIDTH = 2;
export const HANDLE_SIZE = 14;
export const HANDLE_LEFT = 6;
export const HANDLE_ABOVE = 4;

// How long after a mouse release follow mode comes back on.
export const FOLLOW_RESUME_MS = 1000;

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), high);
}

// A duration the timeline can draw: the player reports NaN before it has read the metadata
// and may report Infinity for a stream of unknown length; neither has a track.
export function drawableDuration(duration: number): boolean {
  return Number.isFinite(duration) && duration > 0;
}

export function timeToTrackX(seconds: number, zoom: number): number {
  return seconds * zoom;
}

export function timeToContentX(seconds: number, zoom: number): number {
  return LABEL_WIDTH + seconds * zoom;
}

export function trackWidth(duration: number, zoom: number): number {
  return Math.max(MIN_TRACK_WIDTH, duration * zoom);
}

export function contentWidth(duration: number, zoom: number): number {
  return trackWidth(duration, zoom) + LABEL_WIDTH;
}

export interface BarBox {
  left: number;
  width: number;
}

// A clip's bar: at its start, as long as the clip but never narrower than 4.
export function barBox(start: number, end: number, zoom: number): BarBox {
  return { left: start * zoom, width: Math.max((end - start) * zoom, MIN_BAR_WIDTH) };
}

export interface Tick {
  seconds: number;
  // Whole minutes are drawn brighter than half minutes.
  wholeMinute: boolean;
}

// One tick for every multiple of 30 s from 0 up to the duration.
export function rulerTicks(duration: number): Tick[] {
  if (!drawableDuration(duration)) return [];
  const count = Math.floor(duration / TICK_INTERVAL) + 1;
  const ticks: Tick[] = [];
  for (let i = 0; i < count; i++) {
    ticks.push({ seconds: i * TICK_INTERVAL, wholeMinute: i % 2 === 0 });
  }
  return ticks;
}

export function zoomIn(zoom: number): number {
  return Math.min(zoom * ZOOM_STEP, ZOOM_MAX);
}

export function zoomOut(zoom: number): number {
  return Math.max(zoom / ZOOM_STEP, ZOOM_MIN);
}

// The zoom as a whole number, halves rounded upwards, and "x": 13.5 reads "14x", 0.5 "1x".
export function zoomText(zoom: number): string {
  return `${Math.floor(zoom + 0.5)}x`;
}

// The stretch of track, in track x, whose bars are drawn: what a scroll box of visible width
// `boxWidth` scrolled sideways by `scrollLeft` shows, and a step either side. It moves in whole
// steps of at least a box width, so that scrolling and a following play head draw the bars
// anew only now and then, and a bar comes into sight already drawn.
export interface Stretch {
  from: number;
  to: number;
}

const MIN_STRETCH_STEP = 400;

export function drawnStretch(scrollLeft: number, boxWidth: number): Stretch {
  const step = Math.max(boxWidth, MIN_STRETCH_STEP);
  const first = Math.floor(Math.max(scrollLeft, 0) / step);
  return { from: (first - 1) * step, to: (first + 2) * step };
}

// Whether a bar lies at least partly within the stretch.
export function barInStretch(box: BarBox, stretch: Stretch): boolean {
  return box.left < stretch.to && box.left + box.width > stretch.from;
}

// Horizontal scroll offset that centres the play head in a box of visible width `boxWidth`,
// kept within the scrollable range.
export function followScrollLeft(
  playHeadTime: number,
  zoom: number,
  boxWidth: number,
  scrollWidth: number,
): number {
  const wanted = playHeadTime * zoom - boxWidth / 2;
  return clamp(wanted, 0, Math.max(0, scrollWidth - boxWidth));
}

// The video time under a pointer at window x `pointerX`, for a scroll box whose left edge is
// at window x `boxLeft` and which is scrolled sideways by `scrollLeft`. None while there is
// no duration to seek in.
export function pointerTime(
  pointerX: number,
  boxLeft: number,
  scrollLeft: number,
  zoom: number,
  duration: number,
): number | null {
  if (!drawableDuration(duration)) return null;
  const x = scrollLeft + (pointerX - boxLeft) - LABEL_WIDTH;
  return clamp(x / zoom, 0, duration);
}
