// The page's clips and how they are arranged: clip types, the filter selection, the hidden
// set, the custom order and the chosen playlist, changed only through `arrange`. After every
// change the custom order is brought into line with the base list, so it always names
// exactly the shown clips.

import type { ProjectClip } from "../../../data/clips";
import type { ClipType } from "../../../data/clipTypes";
import type { ClipLabels } from "../../../data/labels";
import type { PlaylistItem } from "../../../data/playlists";
import { filterClips, toggleType } from "../../clips-shared/filter";
import { type LabelTicks, NO_TICKS, toggleLabelTick } from "../../clips-shared/labelFilter";
import { keepUnchangedClips } from "../../clips-shared/stableClips";
import { arrangementFromItems } from "../playlists/arrangementRules";
import { ORIGINAL } from "../playlists/original";
import { alignOrder, arrangeShown, reorder } from "./shownList";

export interface Arrangement {
  // All project clips, in loaded order.
  clips: ProjectClip[];
  clipTypes: ClipType[];
  // Selected clip type ids.
  filter: number[];
  // Ticked labels per group, and each clip's labels.
  labelTicks: LabelTicks;
  labelsOf: ClipLabels;
  // Hidden clip ids, in the order they were hidden.
  hidden: string[];
  // Clip ids; after every change, the shown clips in shown order.
  order: string[];
  // ORIGINAL or a playlist id.
  chosen: string;
}

export const EMPTY_ARRANGEMENT: Arrangement = {
  clips: [],
  clipTypes: [],
  filter: [],
  labelTicks: NO_TICKS,
  labelsOf: new Map(),
  hidden: [],
  order: [],
  chosen: ORIGINAL,
};

export type ArrangeAction =
  | { type: "clipsLoaded"; clips: ProjectClip[] }
  | { type: "clipTypesLoaded"; clipTypes: ClipType[] }
  | { type: "filterAll" }
  | { type: "filterClear" }
  | { type: "filterToggle"; typeId: number }
  | { type: "labelsLoaded"; labelsOf: ClipLabels }
  | { type: "labelToggle"; groupId: string; labelId: string }
  | { type: "labelsClear" }
  // The whole filter at once: a summary cell's clips, or the filter from before it.
  | { type: "filterSet"; filter: number[]; labelTicks: LabelTicks }
  | { type: "hide"; clipId: string }
  | { type: "showHidden" }
  | { type: "reorder"; activeId: string; overId: string }
  // "Original Order", "Original", a new or deleted playlist: the loaded order, nothing hidden.
  | { type: "startOver"; chosen: string }
  // A playlist made from the arrangement on screen: the order and hidden set stay.
  | { type: "keep"; chosen: string }
  | { type: "playlistChosen"; playlistId: string; items: PlaylistItem[] };

// The held list when the new one has the same ids in the same order, so what is built from
// it (the timeline's lanes) is not built again.
function sameOr(held: string[], next: string[]): string[] {
  return held.length === next.length && held.every((id, i) => id === next[i]) ? held : next;
}

function change(state: Arrangement, action: ArrangeAction): Arrangement {
  switch (action.type) {
    case "clipsLoaded": {
      const clips = keepUnchangedClips(state.clips, action.clips);
      if (clips === state.clips) return state;
      const existing = new Set(clips.map((clip) => clip.id));
      return {
        ...state,
        clips,
        hidden: state.hidden.filter((id) => existing.has(id)),
      };
    }
    case "clipTypesLoaded":
      return { ...state, clipTypes: action.clipTypes, filter: action.clipTypes.map((t) => t.id) };
    case "filterAll":
      return { ...state, filter: state.clipTypes.map((t) => t.id) };
    case "filterClear":
      return { ...state, filter: [] };
    case "filterToggle":
      return { ...state, filter: toggleType(state.filter, action.typeId) };
    case "labelsLoaded":
      return { ...state, labelsOf: action.labelsOf };
    case "labelToggle":
      return {
        ...state,
        labelTicks: toggleLabelTick(state.labelTicks, action.groupId, action.labelId),
      };
    case "labelsClear":
      return { ...state, labelTicks: NO_TICKS };
    case "filterSet":
      return { ...state, filter: action.filter, labelTicks: action.labelTicks };
    case "hide":
      return state.hidden.includes(action.clipId)
        ? state
        : { ...state, hidden: [...state.hidden, action.clipId] };
    case "showHidden":
      return { ...state, hidden: [] };
    case "reorder":
      return { ...state, order: reorder(state.order, action.activeId, action.overId) };
    case "startOver":
      return {
        ...state,
        chosen: action.chosen,
        hidden: sameOr(state.hidden, []),
        order: state.clips.map((clip) => clip.id),
      };
    case "keep":
      return { ...state, chosen: action.chosen };
    case "playlistChosen": {
      const { order, hidden } = arrangementFromItems(action.items, state.clips);
      return { ...state, chosen: action.playlistId, order, hidden: sameOr(state.hidden, hidden) };
    }
  }
}

export function arrange(state: Arrangement, action: ArrangeAction): Arrangement {
  const next = change(state, action);
  if (next === state) return state;
  return {
    ...next,
    order: alignOrder(next.order, baseList(next)),
  };
}

// The clips the filter lets through and that are not hidden, in loaded order: the shown clips
// in loaded order, whatever the custom order.
export function baseList(
  state: Pick<Arrangement, "clips" | "filter" | "hidden" | "labelTicks" | "labelsOf">,
): ProjectClip[] {
  return filterClips(state.clips, state.filter, state.hidden, {
    ticks: state.labelTicks,
    labelsOf: state.labelsOf,
  });
}

// The shown list: the base list in the custom order.
export function shownClips(state: Arrangement): ProjectClip[] {
  return arrangeShown(baseList(state), state.order);
}
