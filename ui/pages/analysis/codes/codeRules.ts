// The rules of the code panel: which key tags which clip type, the stretch a press cuts,
// the texts it shows, and where a new clip goes in the page's list.
import type { TypeCode } from "../../../data/clipTypeCodes";
import type { Hotkey } from "../../../lib/hotkeys";
import { rulerTimeText } from "../../../lib/timeText";

export interface Stretch {
  start: number;
  end: number;
}

// Key → clip type id, for the types that have a key.
export function codeKeyMap(codes: readonly TypeCode[]): Map<Hotkey, number> {
  const map = new Map<Hotkey, number>();
  for (const code of codes) {
    if (code.hotkey !== null && !map.has(code.hotkey)) map.set(code.hotkey, code.clipTypeId);
  }
  return map;
}

// From lead seconds before the play head to lag seconds after it, cut at 0 and, once the
// player knows it, at the duration. Null when nothing is left (lead and lag both 0, or the
// play head at an end with nothing on the other side).
export function windowStretch(
  playHead: number,
  lead: number,
  lag: number,
  duration: number,
): Stretch | null {
  const start = Math.max(0, playHead - lead);
  const known = Number.isFinite(duration) && duration > 0;
  const end = known ? Math.min(duration, playHead + lag) : playHead + lag;
  return end > start ? { start, end } : null;
}

export type ToggleEnd = { ok: true; stretch: Stretch } | { ok: false; reason: string };

// The second press of a toggle type: the clip runs from the marked start to the play head,
// which must lie after it (a seek back before the start stores nothing).
export function toggleStretch(start: number, playHead: number): ToggleEnd {
  if (playHead > start) return { ok: true, stretch: { start, end: playHead } };
  return {
    ok: false,
    reason: `the play head is not after its start (${rulerTimeText(start)})`,
  };
}

// "Attack 12:04–12:14".
export function stretchText(typeName: string, stretch: Stretch): string {
  return `${typeName} ${rulerTimeText(stretch.start)}–${rulerTimeText(stretch.end)}`;
}

export const storedNotice = (typeName: string, stretch: Stretch): string =>
  `${stretchText(typeName, stretch)} · Ctrl+Z to undo`;

// The time a toggle type has been open, as the button shows it.
export const runningText = (start: number, now: number): string =>
  rulerTimeText(Math.max(0, now - start));

interface Ordered {
  sort_order: number;
  start: number;
}

// The list with `clip` placed as the clips' load orders them: by clip type order, then start;
// after the clips it ties with.
export function placeClip<C extends Ordered>(clips: readonly C[], clip: C): C[] {
  let index = clips.length;
  for (let i = 0; i < clips.length; i++) {
    const other = clips[i];
    if (
      other.sort_order > clip.sort_order ||
      (other.sort_order === clip.sort_order && other.start > clip.start)
    ) {
      index = i;
      break;
    }
  }
  return [...clips.slice(0, index), clip, ...clips.slice(index)];
}
