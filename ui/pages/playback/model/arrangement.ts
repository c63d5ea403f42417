// The page's clips and how they are arranged: clip types, the filter selection, the hidden
// set, the custom order and the chosen playlist, changed only through `arrange`. After every
// change the custom order is brought into line with the base list, so it always names
// exactly the shown clips.

import type { ProjectClip } from "../../../data/clips";
import type { ClipType } from "../../../data/clipTypes";
import type { PlaylistItem } from "../../../data/playlists";
import { filterClips, toggleType } from "../../clips-shared/filter";
import { arrangementFromItems } from "../playlists/arrangementRules";
import { ORIGINAL } from "../playlists/original";
import { alignOrder, arrangeShown, reorder } from "./shownList";

export interface Arrangement {
  // All project clips, in loaded order.
  clips: ProjectClip[];
  clipTypes: ClipType[];
  // Selected clip type ids.
  filter: number[];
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
  | { type: "hide"; clipId: string }
  | { type: "showHidden" }
  | { type: "reorder"; activeId: string; overId: string }
  // "Original Order", "Original", a new or deleted playlist: the loaded order, nothing hidden.
  | { type: "startOver"; chosen: string }
  | { type: "playlistChosen"; playlistId: string; items: PlaylistItem[] };

function change(state: Arrangement, action: ArrangeAction): Arrangement {
  switch (action.type) {
    case "clipsLoaded": {
      const existing = new Set(action.clips.map((clip) => clip.id));
      return {
        ...state,
        clips: action.clips,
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
        hidden: [],
        order: state.clips.map((clip) => clip.id),
      };
    case "playlistChosen":
      return {
        ...state,
        chosen: action.playlistId,
        ...arrangementFromItems(action.items, state.clips),
      };
  }
}

export function arrange(state: Arrangement, action: ArrangeAction): Arrangement {
  const next = change(state, action);
  if (next === state) return state;
  return {
    ...next,
    order: alignOrder(next.order, filterClips(next.clips, next.filter, next.hidden)),
  };
}

// The shown list: the base list in the custom order.
export function shownClips(state: Arrangement): ProjectClip[] {
  return arrangeShown(filterClips(state.clips, state.filter, state.hidden), state.order);
}
