// When a clip's drawings show while it plays. A drawing whose time the player reaches by
// playing holds the picture for its hold, then play goes on; a hold of 0 shows the drawing
// over the moving picture from its time to the clip's end. A seek past a drawing's time
// does not show it. The same arithmetic gives an export's length.
import type { Drawing } from "./shapes";

export interface HeldClip {
  start: number;
  end: number;
}

// A drawing counts for its clip when its time lies inside the clip (its end excluded: the
// player stops there).
export const inClip = (drawing: Drawing, clip: HeldClip): boolean =>
  drawing.at >= clip.start && drawing.at < clip.end;

// The drawing that playing from `last` to `now` reaches: the first whose time lies in
// (last, now]; none when the player jumped (a gap longer than `jump` seconds is a seek).
export function reached(
  drawings: readonly Drawing[],
  clip: HeldClip,
  last: number,
  now: number,
  jump = 0.75,
): Drawing | null {
  if (!(now > last) || now - last > jump) return null;
  for (const drawing of drawings) {
    if (drawing.hold > 0 && inClip(drawing, clip) && drawing.at > last && drawing.at <= now) {
      return drawing;
    }
  }
  return null;
}

// The drawings of hold 0 that show at `time`: from their time to the clip's end.
export const liveDrawings = (drawings: readonly Drawing[], clip: HeldClip, time: number) =>
  drawings.filter((d) => d.hold === 0 && inClip(d, clip) && time >= d.at && time <= clip.end);

// The seconds a clip adds to an export through its drawings' holds.
export const holdSeconds = (drawings: readonly Drawing[], clip: HeldClip): number =>
  drawings.reduce((sum, d) => sum + (inClip(d, clip) ? d.hold : 0), 0);

// The clip's length in an export: its own length and its holds.
export const heldLength = (drawings: readonly Drawing[], clip: HeldClip): number =>
  Math.max(0, clip.end - clip.start) + (clip.end > clip.start ? holdSeconds(drawings, clip) : 0);
