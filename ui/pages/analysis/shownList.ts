// Which clips the page shows: those whose clip type is in the filter selection.
import type { TimelineLane } from "../../widgets/timeline";

interface Typed {
  clip_type_id: number;
}

// The clips of the selected types, in loaded order.
export function shownClips<C extends Typed>(
  clips: readonly C[],
  selection: readonly number[],
): C[] {
  const selected = new Set(selection);
  return clips.filter((clip) => selected.has(clip.clip_type_id));
}

// The text on the filter button.
export function filterLabel(selectedCount: number, typeCount: number): string {
  if (selectedCount === typeCount) return "All Clip Types";
  if (selectedCount === 0) return "None selected";
  return `${selectedCount} ${selectedCount === 1 ? "clip type" : "clip types"} selected`;
}

// A check box's change: a ticked type is added at the end, an unticked one removed.
export function toggleType(selection: readonly number[], id: number, ticked: boolean): number[] {
  const without = selection.filter((selected) => selected !== id);
  return ticked ? [...without, id] : without;
}

// One lane per selected clip type, in clip type order, also for types without clips; each
// holds that type's shown clips in the page's order.
export function timelineLanes<
  C extends Typed & { id: string; type_name: string; start: number; end: number },
>(
  clipTypes: readonly { id: number; name: string }[],
  selection: readonly number[],
  shown: readonly C[],
): TimelineLane<C>[] {
  const selected = new Set(selection);
  return clipTypes
    .filter((type) => selected.has(type.id))
    .map((type) => ({
      id: type.id,
      name: type.name,
      clips: shown.filter((clip) => clip.clip_type_id === type.id),
    }));
}
