// Reading and stepping the player's time.

// The player's duration, 0 until it has read the video's metadata.
export function durationOf(video: { duration: number } | null | undefined): number {
  const duration = video?.duration ?? 0;
  return Number.isFinite(duration) && duration > 0 ? duration : 0;
}

// Five seconds back or forward, within [0, duration]; with no duration known yet, 0.
export const STEP_SECONDS = 5;

export function stepBack(time: number): number {
  return Math.max(0, time - STEP_SECONDS);
}

export function stepForward(time: number, duration: number): number {
  return Math.min(duration, time + STEP_SECONDS);
}
