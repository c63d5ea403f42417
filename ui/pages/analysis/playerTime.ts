// The arrow keys' steps: five seconds back or forward, within [0, duration]; with no duration
// known yet, forward goes to 0.
export const STEP_SECONDS = 5;

export function stepBack(time: number): number {
  return Math.max(0, time - STEP_SECONDS);
}

export function stepForward(time: number, duration: number): number {
  return Math.min(duration, time + STEP_SECONDS);
}
