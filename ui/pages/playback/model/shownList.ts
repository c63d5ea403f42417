// How the custom order arranges the base list (the clips the filter lets through and that
// are not hidden) into the shown list: the cards, the counts, what "Play All" plays and what
// the export sends.
import type { ProjectClip } from "../../../data/clips";

// Brings the custom order into line with the base list: the ids of the order that are still
// in the base list, in custom order, then the base list's other ids in loaded order. Clips
// that come back (shown again, let through by the filter again, newly tagged) so go to the
// end rather than to their former places.
export function alignOrder(order: readonly string[], base: readonly ProjectClip[]): string[] {
  const inBase = new Set(base.map((clip) => clip.id));
  const aligned = new Set<string>();
  for (const id of order) if (inBase.has(id)) aligned.add(id);
  for (const clip of base) aligned.add(clip.id);
  return [...aligned];
}

// The base list arranged in the custom order; the base list itself while the order is empty.
// Ids of the order that name no clip of the base list are passed over.
export function arrangeShown(
  base: readonly ProjectClip[],
  order: readonly string[],
): ProjectClip[] {
  if (order.length === 0) return [...base];
  const byId = new Map(base.map((clip) => [clip.id, clip]));
  const shown: ProjectClip[] = [];
  for (const id of order) {
    const clip = byId.get(id);
    if (clip) {
      shown.push(clip);
      byId.delete(id);
    }
  }
  return shown;
}

// A dropped card: the dragged id leaves the order and takes the index that the target's id
// had, so the cards in between move one place towards the dragged card's old place. A drop
// on itself, or an id that is not in the order, changes nothing.
export function reorder(order: readonly string[], activeId: string, overId: string): string[] {
  const from = order.indexOf(activeId);
  const to = order.indexOf(overId);
  if (activeId === overId || from < 0 || to < 0) return [...order];
  const next = order.filter((_, i) => i !== from);
  next.splice(to, 0, activeId);
  return next;
}
