import { describe, expect, it } from "vitest";
import {
  ADD_CLIP_LABEL,
  DELETE_GROUP_FROM_CLIPS,
  DELETE_GROUP_LABELS,
  DELETE_LABEL,
  DELETE_LABEL_FROM_CLIPS,
  DELETE_LABEL_GROUP,
  labelRoutines,
  REMOVE_ALL_CLIP_LABELS,
  REMOVE_CLIP_GROUP_LABELS,
  readClipLabels,
  readLabelSet,
} from "./labels";
import { CREATE_CLIP_LABELS, CREATE_LABEL_GROUPS, CREATE_LABELS } from "./schema";
import { fakeDatabase } from "./testDatabase";

const CREATES = [
  [CREATE_LABEL_GROUPS, []],
  [CREATE_LABELS, []],
  [CREATE_CLIP_LABELS, []],
];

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

describe("label routines", () => {
  const LEFT = { id: "L", group_id: "side", name: "Left", sort_order: 1, hotkey: null };
  it.each<[string, (r: ReturnType<typeof labelRoutines>) => Promise<unknown>, unknown[]]>([
    [
      "a label goes onto a clip of a one-label group in place of the group's other",
      (r) => r.addClipLabel("c1", LEFT, false),
      [
        [REMOVE_CLIP_GROUP_LABELS, ["c1", "side"]],
        [ADD_CLIP_LABEL, ["c1", "L"]],
      ],
    ],
    [
      "a group that allows several keeps the others",
      (r) => r.addClipLabel("c1", LEFT, true),
      [[ADD_CLIP_LABEL, ["c1", "L"]]],
    ],
    [
      "a deleted label leaves every clip first",
      (r) => r.deleteLabel("L"),
      [
        [DELETE_LABEL_FROM_CLIPS, ["L"]],
        [DELETE_LABEL, ["L"]],
      ],
    ],
    [
      "a deleted group takes its labels off the clips, then the labels, then itself",
      (r) => r.deleteLabelGroup("side"),
      [
        [DELETE_GROUP_FROM_CLIPS, ["side"]],
        [DELETE_GROUP_LABELS, ["side"]],
        [DELETE_LABEL_GROUP, ["side"]],
      ],
    ],
    [
      "a clip's labels set as a whole, with the clip's own update",
      (r) => r.setClipLabels("c1", ["L", "G"], [{ query: "UPDATE clips", values: [1] }]),
      [
        ["UPDATE clips", [1]],
        [REMOVE_ALL_CLIP_LABELS, ["c1"]],
        [ADD_CLIP_LABEL, ["c1", "L"]],
        [ADD_CLIP_LABEL, ["c1", "G"]],
      ],
    ],
  ])("%s, in one transaction", async (_what, run, statements) => {
    const fake = fakeDatabase();
    await run(labelRoutines(fake.open));
    expect(fake.sent).toEqual(["load", ...CREATES, "transaction", ...statements]);
  });
});
