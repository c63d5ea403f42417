// Frame arithmetic and time texts to the frame, for a video of a known frame rate.

// Used until the video's own rate is known.
export const DEFAULT_FRAME_RATE = 25;

// A rounding allowance: a time written for frame k reads back as frame k, not k − 1.
const EPSILON = 1e-6;

// The frame shown at `time`: the last frame that starts at or before it.
export function frameIndexAt(time: number, fps: number): number {
  if (!(time > 0) || !(fps > 0)) return 0;
  return Math.floor(time * fps + EPSILON);
}

// The time frame `index` starts at, as the number a time text reads as that time: index /
// rate in double precision can fall a hair below it (29 / 25 is 1.15999…), and a text that
// cuts its hundredths would then show the hundredth before, so the hair is put back.
export function frameStart(index: number, rate: number): number {
  let time = index / rate;
  const hundredths = Math.floor((index * 100) / rate + EPSILON);
  for (
    let step = 0;
    step < 16 && Math.floor(time) * 100 + Math.floor((time % 1) * 100) < hundredths;
    step++
  ) {
    time += Number.EPSILON * Math.max(1, time);
  }
  return time;
}

// The time a step of one frame back (−1) or forward (+1) lands on: the start of the
// neighbouring frame, so what is marked there reads that frame's time. Kept within the video
// when its duration is known.
export function frameStepTime(
  time: number,
  fps: number,
  direction: 1 | -1,
  duration: number,
): number {
  const rate = fps > 0 ? fps : DEFAULT_FRAME_RATE;
  let index = frameIndexAt(time, rate) + direction;
  if (duration > 0) index = Math.min(index, Math.max(0, Math.ceil(duration * rate - EPSILON) - 1));
  return frameStart(Math.max(0, index), rate);
}

function pad(n: number, width = 2): string {
  return String(n).padStart(width, "0");
}

// The time to the frame: "mm:ss.ff" below an hour, "h:mm:ss.ff" from an hour on, where ff is
// the frame within its second (00 to the rate less one).
export function frameTimeText(time: number, fps: number): string {
  const rate = fps > 0 ? fps : DEFAULT_FRAME_RATE;
  const t = Number.isFinite(time) && time > 0 ? time : 0;
  const whole = Math.floor(t + EPSILON);
  const maxFrame = Math.ceil(rate) - 1;
  const frame = Math.min(maxFrame, Math.max(0, Math.floor((t - whole) * rate + EPSILON)));
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  const seconds = whole % 60;
  const ff = pad(frame, maxFrame >= 100 ? 3 : 2);
  return hours > 0
    ? `${hours}:${pad(minutes)}:${pad(seconds)}.${ff}`
    : `${pad(minutes)}:${pad(seconds)}.${ff}`;
}

// The speeds the transport offers, slowest first.
export const SPEEDS: readonly number[] = [0.25, 0.5, 0.75, 1, 1.5, 2, 4];

// One speed down or up from `speed`; the ends stay where they are.
export function slowerSpeed(speed: number): number {
  const below = SPEEDS.filter((s) => s < speed - EPSILON);
  return below.length > 0 ? below[below.length - 1] : SPEEDS[0];
}

export function fasterSpeed(speed: number): number {
  return SPEEDS.find((s) => s > speed + EPSILON) ?? SPEEDS[SPEEDS.length - 1];
}

// How a speed is written on its control: "0.25×", "1×", "1.5×".
export function speedText(speed: number): string {
  return `${speed}×`;
}

// A jump of `seconds` (negative: back) from `time`: back stops at 0, forward at the
// duration (with no duration known yet, a jump forward goes to 0).
export function jumpTime(time: number, seconds: number, duration: number): number {
  return seconds < 0 ? Math.max(0, time + seconds) : Math.min(duration, time + seconds);
}
