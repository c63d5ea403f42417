import { describe, expect, it } from "vitest";
import { filterLabel, shownClips, timelineLanes, toggleType } from "./shownList";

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

describe("shown list", () => {
  it.each([
    { selection: [2, 1, 3], ids: ["a", "b", "c", "d"] },
    // selection order does not reorder the clips
    { selection: [1, 2], ids: ["a", "b", "c", "d"] },
    { selection: [1], ids: ["c", "d"] },
    { selection: [3], ids: [] },
    { selection: [], ids: [] },
  ])("selection $selection shows $ids", ({ selection, ids }) => {
    expect(shownClips(clips, selection).map((c) => c.id)).toEqual(ids);
  });
});

describe("filter label", () => {
  it.each([
    [3, 3, "All Clip Types"],
    [0, 0, "All Clip Types"],
    [0, 3, "None selected"],
    [1, 3, "1 clip type selected"],
    [2, 3, "2 clip types selected"],
  ])("%i of %i types reads %s", (selected, total, label) => {
    expect(filterLabel(selected, total)).toBe(label);
  });
});

describe("check boxes", () => {
  it.each([
    { selection: [1, 2], id: 3, ticked: true, after: [1, 2, 3] },
    { selection: [3, 1], id: 2, ticked: true, after: [3, 1, 2] },
    { selection: [1, 2, 3], id: 2, ticked: false, after: [1, 3] },
    // a repeated change never duplicates or fails
    { selection: [1, 2], id: 2, ticked: true, after: [1, 2] },
    { selection: [1], id: 2, ticked: false, after: [1] },
  ])("$selection with $id ticked=$ticked gives $after", ({ selection, id, ticked, after }) => {
    expect(toggleType(selection, id, ticked)).toEqual(after);
  });
});

describe("timeline lanes", () => {
  it("has one lane per selected type in clip type order, empty lanes included", () => {
    const selection = [3, 1, 2];
    const lanes = timelineLanes(types, selection, shownClips(clips, selection));
    expect(lanes.map((l) => [l.name, l.clips.map((c) => c.id)])).toEqual([
      ["Attack", ["a", "b"]],
      ["Defence", ["c", "d"]],
      ["Set piece", []],
    ]);
  });

  it("leaves out unselected types", () => {
    const lanes = timelineLanes(types, [1], shownClips(clips, [1]));
    expect(lanes.map((l) => l.id)).toEqual([1]);
    expect(timelineLanes(types, [], [])).toEqual([]);
  });
});
