// How many drawings a clip has, for the marks on its card and its timeline bar.
import { inClip } from "./holds";
import type { Drawing } from "./shapes";

export interface CountedClip {
  id: string;
  start: number;
  end: number;
}

// The drawings that play with the clip: those whose time lies inside it.
export const drawingCount = (
  drawings: ReadonlyMap<string, readonly Drawing[]>,
  clip: CountedClip,
): number => (drawings.get(clip.id) ?? []).filter((d) => inClip(d, clip)).length;

// "1 drawing", "3 drawings".
export const drawingsText = (count: number): string =>
  `${count} ${count === 1 ? "drawing" : "drawings"}`;
