// The clip type filter of the analysis and playback pages: which clips it lets through, the
// text on its button, its check boxes, and the timeline's lanes that follow it.
import type { TimelineLane } from "../../widgets/timeline";
import { type LabelChoice, passesLabels, tickedGroups } from "./labelFilter";

interface Typed {
  clip_type_id: number;
}

// The clips (in loaded order) whose type is selected, which are not hidden and, with a label
// choice, which carry a ticked label of every group that has a tick.
export function filterClips<C extends Typed & { id: string }>(
  clips: readonly C[],
  selection: readonly number[],
  hidden: readonly string[] = [],
  labels?: LabelChoice,
): C[] {
  const selected = new Set(selection);
  const hiddenIds = new Set(hidden);
  const groups = labels ? tickedGroups(labels.ticks) : [];
  return clips.filter(
    (clip) =>
      selected.has(clip.clip_type_id) &&
      !hiddenIds.has(clip.id) &&
      (groups.length === 0 || passesLabels(labels?.labelsOf.get(clip.id), groups)),
  );
}

// The text on the filter button: "All Clip Types" when every type is selected (also when no
// type could be read, so nothing is selected out of nothing), "None selected" when none is,
// otherwise what the page says of a count.
export function filterLabel(
  selectedCount: number,
  typeCount: number,
  someSelected: (count: number) => string,
): string {
  if (selectedCount === typeCount) return "All Clip Types";
  if (selectedCount === 0) return "None selected";
  return someSelected(selectedCount);
}

// A check box's change: a ticked type is added at the end, an unticked one removed. Without
// `ticked`, the box turns to the other state.
export function toggleType(
  selection: readonly number[],
  id: number,
  ticked = !selection.includes(id),
): number[] {
  const without = selection.filter((selected) => selected !== id);
  return ticked ? [...without, id] : without;
}

// One lane per selected clip type, in clip type order, each with that type's shown clips in
// loaded order. `keepEmpty` keeps the lanes of types without a shown clip.
export function timelineLanes<
  C extends Typed & { id: string; type_name: string; start: number; end: number },
>(
  clipTypes: readonly { id: number; name: string }[],
  selection: readonly number[],
  shownInLoadedOrder: readonly C[],
  keepEmpty: boolean,
): TimelineLane<C>[] {
  const selected = new Set(selection);
  const lanes: TimelineLane<C>[] = [];
  for (const type of clipTypes) {
    if (!selected.has(type.id)) continue;
    const clips = shownInLoadedOrder.filter((clip) => clip.clip_type_id === type.id);
    if (keepEmpty || clips.length > 0) lanes.push({ id: type.id, name: type.name, clips });
  }
  return lanes;
}
