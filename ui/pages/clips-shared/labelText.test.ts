import { describe, expect, it } from "vitest";
import type { Label } from "../../data/labels";
import { labelsOfClip, subtitleText, withLabelNotes } from "./labelText";

describe("subtitleText", () => {
  it.each<[string | null, string[], string]>([
    ["Counter", ["Goal", "Left", "7"], "Counter · Goal · Left · 7"],
    // no note: the labels alone; a blank note adds no separator
    ["", ["Goal", "Left"], "Goal · Left"],
    [null, ["Goal"], "Goal"],
    ["   ", ["Goal"], "Goal"],
    // no labels: the note as it was (trimmed, as the subtitle file trims it)
    ["  Counter  ", [], "Counter"],
    [null, [], ""],
    // a note of several lines keeps them; the labels follow on its last line
    ["Counter\nfast break", ["Goal"], "Counter\nfast break · Goal"],
  ])("note %j with %j reads %j", (note, labels, text) => {
    expect(subtitleText(note, labels)).toBe(text);
  });
});

describe("labelsOfClip", () => {
  const label = (id: string, name: string): Label => ({
    id,
    group_id: "g",
    name,
    sort_order: 0,
    hotkey: null,
  });
  const labels = [label("G", "Goal"), label("L", "Left"), label("R", "Right")];
  it("lists a clip's labels in label order, passing over labels that are gone", () => {
    const labelsOf = new Map([["c1", ["R", "gone", "G"]]]);
    expect(labelsOfClip("c1", labelsOf, labels).map((l) => l.name)).toEqual(["Goal", "Right"]);
    expect(labelsOfClip("c2", labelsOf, labels)).toEqual([]);
  });
});

describe("withLabelNotes", () => {
  it("gives labelled clips their subtitle as note and leaves the others", () => {
    const goal: Label = { id: "G", group_id: "g", name: "Goal", sort_order: 0, hotkey: null };
    const clips = [
      { id: "c1", note: "Counter" },
      { id: "c2", note: null },
      { id: "c3", note: null },
    ];
    const list = (id: string) => (id === "c3" ? [] : [goal]);
    expect(withLabelNotes(clips, list)).toEqual([
      { id: "c1", note: "Counter · Goal" },
      { id: "c2", note: "Goal" },
      { id: "c3", note: null },
    ]);
  });
});
