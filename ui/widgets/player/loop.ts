// The stretch a loop repeats: between two marks when both are set and the end lies after the
// start.
export interface Stretch {
  start: number;
  end: number;
}

export function markedStretch(start: number | null, end: number | null): Stretch | null {
  if (start === null || end === null || !(end > start)) return null;
  return { start, end };
}

// Whether a player at `time` has reached the stretch's end and goes back to its start.
export function loopsBack(time: number, stretch: Stretch): boolean {
  return time >= stretch.end;
}

// Where the player goes when the loop is switched on: the stretch's start when it stands
// outside the stretch, else nowhere.
export function loopEntry(time: number, stretch: Stretch): number | null {
  return time < stretch.start || time >= stretch.end ? stretch.start : null;
}
