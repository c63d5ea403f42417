// The rules of labelling a clip: what a press of a label does to the clip's labels, which
// key puts which label on, and which clip the label panel acts on.
import type { Label, LabelSet } from "../../../data/labels";
import type { Hotkey } from "../../../lib/hotkeys";

export type LabelPress = { action: "add"; next: string[] } | { action: "remove"; next: string[] };

// A press of a label the clip carries takes it off; otherwise it goes on, and in a group that
// allows one label only, it takes the place of the group's other labels.
export function pressLabel(carried: readonly string[], label: Label, set: LabelSet): LabelPress {
  if (carried.includes(label.id)) {
    return { action: "remove", next: carried.filter((id) => id !== label.id) };
  }
  const several = set.groups.find((group) => group.id === label.group_id)?.several ?? false;
  const sameGroup = new Set(
    set.labels.filter((other) => other.group_id === label.group_id).map((other) => other.id),
  );
  const kept = several ? [...carried] : carried.filter((id) => !sameGroup.has(id));
  return { action: "add", next: [...kept, label.id] };
}

// Key → label, for the labels that have a key no clip type holds (a clip type's key wins,
// which only a hand-edited database can make necessary).
export function labelKeyMap(
  labels: readonly Label[],
  codeKeys: ReadonlySet<Hotkey>,
): Map<Hotkey, Label> {
  const map = new Map<Hotkey, Label>();
  for (const label of labels) {
    if (label.hotkey !== null && !codeKeys.has(label.hotkey) && !map.has(label.hotkey)) {
      map.set(label.hotkey, label);
    }
  }
  return map;
}

// The clip a label press acts on: the clip last chosen (its card or its bar) or stored during
// this visit, whichever came last (clips taken back or deleted are forgotten); before any,
// the video's newest clip; null for a video without clips. A clip just saved is labelled at
// once, before the list has been read again: its record is null until the list holds it.
export function labelTarget<C extends { id: string; created_at: string }>(
  picked: readonly string[],
  clips: readonly C[],
): { id: string; clip: C | null } | null {
  const id = picked.at(-1);
  if (id !== undefined) return { id, clip: clips.find((c) => c.id === id) ?? null };
  const newest = newestClip(clips);
  return newest ? { id: newest.id, clip: newest } : null;
}

// The clip stored last; of clips stored in the same second, the last in the list.
function newestClip<C extends { created_at: string }>(clips: readonly C[]): C | null {
  let newest: C | null = null;
  for (const clip of clips) {
    if (!newest || clip.created_at >= newest.created_at) newest = clip;
  }
  return newest;
}
