import { describe, expect, it } from "vitest";
import { filterClips, filterLabel, timelineLanes, toggleType } from "./filter";
import { type LabelTicks, toggleLabelTick } from "./labelFilter";

const clip = (id: string, clip_type_id: number, start: number) => ({
  id,
  clip_type_id,
  type_name: `type ${clip_type_id}`,
  start,
  end: start + 1,
});

// Loaded order: type 2 (sort_order 0) first, then type 1.
const clips = [clip("a", 2, 5), clip("b", 2, 9), clip("c", 1, 1), clip("d", 1, 3)];
const types = [
  { id: 2, name: "Attack" },
  { id: 1, name: "Defence" },
  { id: 3, name: "Set piece" },
];
const ids = (list: readonly { id: string }[]) => list.map((c) => c.id);

describe("filterClips", () => {
  it.each([
    { selection: [2, 1, 3], hidden: [], shown: ["a", "b", "c", "d"] },
    // selection order does not reorder the clips
    { selection: [1, 2], hidden: [], shown: ["a", "b", "c", "d"] },
    { selection: [1], hidden: [], shown: ["c", "d"] },
    { selection: [3], hidden: [], shown: [] },
    { selection: [], hidden: [], shown: [] },
    { selection: [1, 2], hidden: ["b", "c", "gone"], shown: ["a", "d"] },
  ])("selection $selection, hidden $hidden shows $shown", ({ selection, hidden, shown }) => {
    expect(ids(filterClips(clips, selection, hidden))).toEqual(shown);
  });
});

describe("filterClips with labels", () => {
  // Groups: side (L, R, C, several may not be on one clip but the filter does not care),
  // outcome (G goal, S shot). Clip b carries two labels of one group, as a group that allows
  // several may.
  const labelsOf = new Map<string, string[]>([
    ["a", ["L", "G"]],
    ["b", ["L", "R", "S"]],
    ["c", ["R", "G"]],
    // d carries no label
  ]);
  it.each<{ types: number[]; ticks: LabelTicks; shown: string[] }>([
    // no tick asks nothing, also of unlabelled clips
    { types: [1, 2], ticks: {}, shown: ["a", "b", "c", "d"] },
    { types: [1, 2], ticks: { side: [], outcome: [] }, shown: ["a", "b", "c", "d"] },
    // within a group: any ticked label
    { types: [1, 2], ticks: { side: ["L"] }, shown: ["a", "b"] },
    { types: [1, 2], ticks: { side: ["L", "R"] }, shown: ["a", "b", "c"] },
    // across groups: all of them
    { types: [1, 2], ticks: { side: ["L"], outcome: ["G"] }, shown: ["a"] },
    { types: [1, 2], ticks: { side: ["L", "R"], outcome: ["G"] }, shown: ["a", "c"] },
    { types: [1, 2], ticks: { side: ["C"], outcome: ["G"] }, shown: [] },
    // combined with the clip type ticks
    { types: [1], ticks: { outcome: ["G"] }, shown: ["c"] },
    { types: [], ticks: { outcome: ["G"] }, shown: [] },
    // a tick of a label no clip carries (or that is gone) lets nothing through in its group
    { types: [1, 2], ticks: { outcome: ["gone"] }, shown: [] },
  ])("types $types, ticks $ticks shows $shown", ({ types, ticks, shown }) => {
    expect(ids(filterClips(clips, types, [], { ticks, labelsOf }))).toEqual(shown);
  });

  it("hidden clips stay out; a tick toggles on and off within its group", () => {
    let ticks = toggleLabelTick({}, "side", "L");
    ticks = toggleLabelTick(ticks, "side", "R");
    expect(ticks).toEqual({ side: ["L", "R"] });
    expect(ids(filterClips(clips, [1, 2], ["b"], { ticks, labelsOf }))).toEqual(["a", "c"]);
    ticks = toggleLabelTick(ticks, "side", "L");
    expect(ticks).toEqual({ side: ["R"] });
  });
});

describe("filterLabel", () => {
  // The two pages' texts for a count.
  const analysis = (n: number) => `${n} ${n === 1 ? "clip type" : "clip types"} selected`;
  const playback = (n: number) => `${n} selected`;
  it.each([
    [3, 3, "All Clip Types", "All Clip Types"],
    // No clip type could be read: nothing out of nothing still reads as all.
    [0, 0, "All Clip Types", "All Clip Types"],
    [0, 3, "None selected", "None selected"],
    [1, 3, "1 clip type selected", "1 selected"],
    [2, 3, "2 clip types selected", "2 selected"],
  ])("%i of %i types reads %s / %s", (selected, total, onAnalysis, onPlayback) => {
    expect(filterLabel(selected, total, analysis)).toBe(onAnalysis);
    expect(filterLabel(selected, total, playback)).toBe(onPlayback);
  });
});

describe("toggleType", () => {
  it.each([
    { selection: [1, 2], id: 3, ticked: true, after: [1, 2, 3] },
    { selection: [3, 1], id: 2, ticked: true, after: [3, 1, 2] },
    { selection: [1, 2, 3], id: 2, ticked: false, after: [1, 3] },
    // a repeated change never duplicates or fails
    { selection: [1, 2], id: 2, ticked: true, after: [1, 2] },
    { selection: [1], id: 2, ticked: false, after: [1] },
    // without a state: the other one
    { selection: [1, 2, 3], id: 2, ticked: undefined, after: [1, 3] },
    { selection: [3, 1], id: 2, ticked: undefined, after: [3, 1, 2] },
  ])("$selection with $id ticked=$ticked gives $after", ({ selection, id, ticked, after }) => {
    expect(toggleType(selection, id, ticked)).toEqual(after);
  });
});

describe("timelineLanes", () => {
  it("follows clip type order, not selection order; empty lanes only when kept", () => {
    const selection = [3, 1, 2];
    const shown = filterClips(clips, selection, ["c"]);
    const lanes = (keepEmpty: boolean) =>
      timelineLanes(types, selection, shown, keepEmpty).map((l) => [l.name, ids(l.clips)]);
    expect(lanes(true)).toEqual([
      ["Attack", ["a", "b"]],
      ["Defence", ["d"]],
      ["Set piece", []],
    ]);
    expect(lanes(false)).toEqual([
      ["Attack", ["a", "b"]],
      ["Defence", ["d"]],
    ]);
  });

  it("leaves out unselected types", () => {
    expect(timelineLanes(types, [1], filterClips(clips, [1]), true).map((l) => l.id)).toEqual([1]);
    expect(timelineLanes(types, [], [], true)).toEqual([]);
  });
});
