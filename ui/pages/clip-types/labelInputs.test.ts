import { describe, expect, it } from "vitest";
import type { Label, LabelGroup } from "../../data/labels";
import {
  deleteGroupQuestion,
  deleteLabelQuestion,
  labelKeyHolders,
  moved,
  readLabel,
} from "./labelInputs";

const groups: LabelGroup[] = [
  { id: "side", name: "Side", sort_order: 1, color: null, several: false },
];
const labels: Label[] = [
  { id: "l", group_id: "side", name: "Left", sort_order: 1, hotkey: "1" },
  { id: "r", group_id: "side", name: "Right", sort_order: 2, hotkey: null },
];

describe("readLabel", () => {
  // The clip types' keys and the other labels' keys share one key space.
  const others = [{ name: "Attack", key: "a" }, ...labelKeyHolders(groups, labels, "r")];
  it.each([
    ["  Right ", "", { name: "Right", hotkey: null }],
    ["Right", "2", { name: "Right", hotkey: "2" }],
    ["Right", "Q", { name: "Right", hotkey: "q" }],
    ["  ", "2", { refusal: "Label name is required." }],
    ["Right", "a", { refusal: 'The key A is already taken by "Attack".' }],
    ["Right", "1", { refusal: 'The key 1 is already taken by "Side: Left".' }],
    ["Right", "e", { refusal: "The key E is already used by the player or tagging shortcuts." }],
    ["Right", "F1", { refusal: "A key must be one letter or digit." }],
  ])("%j with key %j gives %j", (name, key, result) => {
    expect(readLabel(name, key, others)).toEqual(result);
  });

  it("lets a label keep its own key", () => {
    expect(readLabel("Left", "1", labelKeyHolders(groups, labels, "l"))).toEqual({
      name: "Left",
      hotkey: "1",
    });
  });
});

describe("delete questions", () => {
  it.each([
    [0, 'Are you sure you want to delete the label "Left"?\nNo clip carries it.'],
    [
      1,
      'Are you sure you want to delete the label "Left"?\n1 clip carries it; it will be removed from them.',
    ],
    [
      12,
      'Are you sure you want to delete the label "Left"?\n12 clips carry it; it will be removed from them.',
    ],
  ])("a label on %i clips", (count, text) => {
    expect(deleteLabelQuestion("Left", count)).toBe(text);
  });

  it("names the group's labels and the clips that carry them", () => {
    expect(deleteGroupQuestion("Side", 3, 7)).toBe(
      'Are you sure you want to delete the group "Side" and its 3 labels?\n7 clips carry them; they will be removed from those clips.',
    );
    expect(deleteGroupQuestion("Side", 1, 0)).toBe(
      'Are you sure you want to delete the group "Side" and its label?\nNo clip carries any of them.',
    );
  });
});

describe("moved", () => {
  it.each<[string, -1 | 1, string[] | null]>([
    ["b", -1, ["b", "a", "c"]],
    ["b", 1, ["a", "c", "b"]],
    ["a", -1, null],
    ["c", 1, null],
    ["x", 1, null],
  ])("%s by %i", (id, by, result) => {
    expect(moved(["a", "b", "c"], id, by)).toEqual(result);
  });
});
