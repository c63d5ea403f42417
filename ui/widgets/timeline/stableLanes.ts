import type { TimelineClip, TimelineLane } from "./types";

function sameClip(a: TimelineClip, b: TimelineClip): boolean {
  return (
    a === b ||
    (a.id === b.id && a.type_name === b.type_name && a.start === b.start && a.end === b.end)
  );
}

// Whether two lanes draw the same: same clip type, name and colour, and clips that match one
// for one in everything a bar shows.
export function sameLane(a: TimelineLane, b: TimelineLane): boolean {
  if (a === b) return true;
  if (a.id !== b.id || a.name !== b.name || a.color !== b.color) return false;
  if (a.clips.length !== b.clips.length) return false;
  if (a.clips === b.clips) return true;
  for (let i = 0; i < a.clips.length; i++) {
    if (!sameClip(a.clips[i], b.clips[i])) return false;
  }
  return true;
}

// The lanes to draw: `next`, but with every lane that draws the same as in `previous` replaced
// by the previous object, and `previous` itself when nothing changed. Pages may build their
// lane list afresh on every render; the drawn lanes then still keep their identity, so the
// memoised lanes and bars are not drawn again when only the play head moves.
export function stabiliseLanes<L extends TimelineLane>(
  previous: readonly L[],
  next: readonly L[],
): readonly L[] {
  if (previous === next) return previous;
  let changed = previous.length !== next.length;
  const result = next.map((lane, i) => {
    const old = previous[i];
    if (old !== undefined && sameLane(old, lane)) return old;
    changed = true;
    return lane;
  });
  return changed ? result : previous;
}
