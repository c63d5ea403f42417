import { describe, expect, it } from "vitest";
import type { PlaylistItem } from "../../../data/playlists";
import { storedList } from "../playlists/arrangementRules";
import {
  type ArrangeAction,
  type Arrangement,
  arrange,
  EMPTY_ARRANGEMENT,
  shownClips,
} from "./arrangement";
import { clip, ids, TYPES } from "./testClips";

// a, b, c, d: Attack; e: Defence; f: Set piece.
const clips = [clip("a", 1), clip("b", 1), clip("c", 1), clip("d", 1), clip("e", 2), clip("f", 3)];

function run(...actions: ArrangeAction[]): Arrangement {
  return actions.reduce(arrange, EMPTY_ARRANGEMENT);
}

const loaded: ArrangeAction[] = [
  { type: "clipsLoaded", clips },
  { type: "clipTypesLoaded", clipTypes: TYPES },
];
const shown = (state: Arrangement) => ids(shownClips(state)).join("");
const stored = (state: Arrangement) =>
  storedList(shownClips(state), state.hidden, state.clips).map(
    (e) => `${e.clipId}${e.hidden ? "!" : ""}`,
  );
const items = (...entries: string[]): PlaylistItem[] =>
  entries.map((e, i) => ({
    clip_id: e.replace("!", ""),
    sort_order: i,
    is_hidden: e.endsWith("!") ? 1 : 0,
  }));

describe("the shown list", () => {
  it("shows everything in loaded order once clips and clip types are in, whichever comes first", () => {
    expect(shown(run(...loaded))).toBe("abcdef");
    expect(shown(run(loaded[1], loaded[0]))).toBe("abcdef");
  });

  it.each<{ why: string; actions: ArrangeAction[]; shown: string; hidden?: string }>([
    {
      why: "hidden clips leave it at once",
      actions: [
        { type: "hide", clipId: "b" },
        { type: "hide", clipId: "e" },
      ],
      shown: "acdf",
      hidden: "be",
    },
    {
      why: "hiding twice counts once",
      actions: [
        { type: "hide", clipId: "b" },
        { type: "hide", clipId: "b" },
      ],
      shown: "acdef",
      hidden: "b",
    },
    {
      why: "Show Hidden brings them back at the end, in loaded order",
      actions: [
        { type: "reorder", activeId: "f", overId: "a" },
        { type: "hide", clipId: "d" },
        { type: "hide", clipId: "b" },
        { type: "showHidden" },
      ],
      shown: "facebd",
      hidden: "",
    },
    {
      why: "unticking a type and ticking it again moves its clips to the end",
      actions: [
        { type: "filterToggle", typeId: 1 },
        { type: "filterToggle", typeId: 1 },
      ],
      shown: "efabcd",
    },
    {
      why: "filter changes keep the custom order of the clips that stay",
      actions: [
        { type: "reorder", activeId: "e", overId: "a" },
        { type: "filterToggle", typeId: 3 },
      ],
      shown: "eabcd",
    },
    { why: "Clear shows nothing", actions: [{ type: "filterClear" }], shown: "" },
    {
      why: "All after Clear shows everything in loaded order",
      actions: [
        { type: "reorder", activeId: "f", overId: "a" },
        { type: "filterClear" },
        { type: "filterAll" },
      ],
      shown: "abcdef",
    },
    {
      why: "Original Order drops the arrangement",
      actions: [
        { type: "reorder", activeId: "f", overId: "a" },
        { type: "hide", clipId: "c" },
        { type: "startOver", chosen: "original" },
      ],
      shown: "abcdef",
      hidden: "",
    },
  ])("$why", ({ actions, shown: expected, hidden }) => {
    const state = run(...loaded, ...actions);
    expect(shown(state)).toBe(expected);
    if (hidden !== undefined) expect(state.hidden.join("")).toBe(hidden);
  });

  it("keeps the arrangement when the clips are read again, and forgets hidden clips that are gone", () => {
    let state = run(...loaded, { type: "reorder", activeId: "d", overId: "a" });
    state = arrange(state, { type: "hide", clipId: "b" });
    state = arrange(state, { type: "hide", clipId: "c" });
    const edited = { ...clips[0], clip_type_id: 2, type_name: "Defence" };
    state = arrange(state, {
      type: "clipsLoaded",
      clips: [edited, ...clips.slice(1).filter((c) => c.id !== "c"), clip("g", 1)],
    });
    expect(shown(state)).toBe("daefg");
    expect(state.hidden).toEqual(["b"]);
  });
});

describe("saving and choosing playlists", () => {
  it("stores the shown cards, then the hidden ones as hidden, then those the filter hides", () => {
    // Hide two, drag the third-last card to the top, untick Set piece.
    const state = run(
      ...loaded,
      { type: "hide", clipId: "c" },
      { type: "hide", clipId: "a" },
      { type: "reorder", activeId: "d", overId: "b" },
      { type: "filterToggle", typeId: 3 },
    );
    expect(shown(state)).toBe("dbe");
    expect(stored(state)).toEqual(["d", "b", "e", "c!", "a!", "f"]);
  });

  it("stores every clip unhidden after Show Hidden, the former hidden ones at the end", () => {
    const state = run(
      ...loaded,
      { type: "hide", clipId: "e" },
      { type: "hide", clipId: "b" },
      { type: "showHidden" },
    );
    expect(stored(state)).toEqual(["a", "c", "d", "f", "b", "e"]);
  });

  it.each([
    {
      why: "stored order and hidden flags come back",
      items: items("f", "c!", "a", "b", "d", "e!"),
      shown: "fabd",
      hidden: "ce",
    },
    {
      why: "a clip tagged after the save stands at the end",
      items: items("f", "a", "b", "c", "d"),
      shown: "fabcde",
      hidden: "",
    },
    {
      why: "items of deleted clips are passed over and are not hidden",
      items: items("f", "gone", "a", "b", "c", "d", "e", "old!"),
      shown: "fabcde",
      hidden: "",
    },
    {
      why: "a playlist never saved shows the loaded order",
      items: [],
      shown: "abcdef",
      hidden: "",
    },
  ])("$why", ({ items: stored, shown: expected, hidden }) => {
    const state = run(
      ...loaded,
      { type: "hide", clipId: "a" },
      {
        type: "playlistChosen",
        playlistId: "playlist_1",
        items: stored,
      },
    );
    expect(state.chosen).toBe("playlist_1");
    expect(shown(state)).toBe(expected);
    expect(state.hidden.join("")).toBe(hidden);
  });

  it("stores a clip tagged after the save at its place at the end, and nothing for deleted clips", () => {
    const state = run(...loaded, {
      type: "playlistChosen",
      playlistId: "p",
      items: items("gone!", "f", "gone2", "e!", "a", "b"),
    });
    expect(stored(state)).toEqual(["f", "a", "b", "c", "d", "e!"]);
  });
});

describe("the label filter", () => {
  const labelsOf = new Map([
    ["a", ["left", "goal"]],
    ["b", ["right", "goal"]],
    ["c", ["left"]],
    ["e", ["left", "goal"]],
  ]);
  const labelled: ArrangeAction[] = [...loaded, { type: "labelsLoaded", labelsOf }];

  it("narrows the shown list with the clip types; clips let through again go to the end", () => {
    const dragged = run(...labelled, { type: "reorder", activeId: "d", overId: "a" });
    expect(shown(dragged)).toBe("dabcef");
    const left = arrange(dragged, { type: "labelToggle", groupId: "side", labelId: "left" });
    expect(shown(left)).toBe("ace");
    const leftGoal = arrange(left, { type: "labelToggle", groupId: "outcome", labelId: "goal" });
    expect(shown(leftGoal)).toBe("ae");
    const attackOnly = arrange(leftGoal, { type: "filterToggle", typeId: 2 });
    expect(shown(attackOnly)).toBe("a");
    const cleared = arrange(attackOnly, { type: "labelsClear" });
    expect(shown(cleared)).toBe("abcdf");
    // What the filter hides is stored after the shown clips in loaded order, as with types.
    expect(stored(leftGoal)).toEqual(["a", "e", "b", "c", "d", "f"]);
  });

  it("sets the whole filter at once, and back", () => {
    const before = run(...labelled);
    const cell = arrange(before, {
      type: "filterSet",
      filter: [1],
      labelTicks: { side: ["left"] },
    });
    expect(shown(cell)).toBe("ac");
    const back = arrange(cell, {
      type: "filterSet",
      filter: before.filter,
      labelTicks: before.labelTicks,
    });
    // The cell's clips first, the others back at the end in loaded order.
    expect(shown(back)).toBe("acbdef");
  });
});
