import { describe, expect, it } from "vitest";
import { readClipLabels, readLabelSet } from "./labels";

describe("readLabelSet", () => {
  it("keeps usable rows in group order, drops bad ones and keys that are fixed or taken", () => {
    const set = readLabelSet(
      [
        { id: "side", name: "Side", sort_order: 1, color: "#22c55e", allow_several: 0 },
        { id: "out", name: "Outcome", sort_order: 2, color: "red", allow_several: 1 },
        { id: null, name: "Broken", sort_order: 3 },
      ],
      [
        // labels come in label order; they are regrouped by group order
        { id: "goal", group_id: "out", name: "Goal", sort_order: 1, hotkey: "G" },
        { id: "left", group_id: "side", name: "Left", sort_order: 1, hotkey: "s" },
        { id: "right", group_id: "side", name: "Right", sort_order: 2, hotkey: "g" },
        { id: "lost", group_id: "gone", name: "Lost", sort_order: 1, hotkey: null },
        { id: "blank", group_id: "side", name: "  ", sort_order: 3, hotkey: null },
      ],
    );
    expect(set.groups).toEqual([
      { id: "side", name: "Side", sort_order: 1, color: "#22C55E", several: false },
      { id: "out", name: "Outcome", sort_order: 2, color: null, several: true },
    ]);
    expect(set.labels.map((l) => [l.id, l.hotkey])).toEqual([
      // "s" is the START key; "g" is taken by the first label that has it
      ["left", null],
      ["right", null],
      ["goal", "g"],
    ]);
  });

  it("reads clip labels without repeats", () => {
    const map = readClipLabels([
      { clip_id: "c1", label_id: "L" },
      { clip_id: "c1", label_id: "G" },
      { clip_id: "c1", label_id: "L" },
      { clip_id: "c2", label_id: 5 },
    ]);
    expect([...map]).toEqual([["c1", ["L", "G"]]]);
  });
});
