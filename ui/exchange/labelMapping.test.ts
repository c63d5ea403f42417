import { describe, expect, it } from "vitest";
import type { LabelSet } from "../data/labels";
import { labelGroup as group, label } from "../data/labels.fixtures";
import { exchangeLabels, LABEL_REASONS, labelFinder, mapClipLabels } from "./labelMapping";
import type { ExchangeLabel } from "./timeline";

const SET: LabelSet = {
  groups: [
    group("g-out", "Outcome"),
    group("g-side", "Side"),
    group("g-tags", 'Tags & "notes"', true),
    group("g-case", "outcome"),
  ],
  labels: [
    label("goal", "g-out", "Goal"),
    label("saved", "g-out", "Shot saved"),
    label("left", "g-side", "Left"),
    label("right", "g-side", "Right"),
    label("counter", "g-tags", "counter"),
    label("rtl", "g-tags", "هجمة مرتدة"),
    label("emoji", "g-tags", "⚽ <top> corner"),
    label("COUNTER", "g-tags", "COUNTER"),
    label("left-tag", "g-tags", "Left"),
    label("own-goal", "g-case", "goal"),
  ],
};

describe("labelFinder", () => {
  const find = labelFinder(SET);
  it.each<[ExchangeLabel, string]>([
    // Group and text letter for letter.
    [{ group: "Outcome", text: "Goal" }, "goal"],
    [{ group: "outcome", text: "goal" }, "own-goal"],
    [{ group: 'Tags & "notes"', text: "⚽ <top> corner" }, "emoji"],
    [{ group: 'Tags & "notes"', text: "هجمة مرتدة" }, "rtl"],
    // Case is ignored only where that leaves one label.
    [{ group: "SIDE", text: "left" }, "left"],
    [{ group: "Outcome", text: "SHOT SAVED" }, "saved"],
    [{ group: 'Tags & "notes"', text: "Counter" }, LABEL_REASONS.ambiguous],
    [{ group: "OUTCOME", text: "Goal" }, LABEL_REASONS.notFound],
    // Without a group: the one label of that text in any group.
    [{ group: null, text: "Right" }, "right"],
    [{ group: null, text: "right" }, "right"],
    [{ group: null, text: "counter" }, "counter"],
    [{ group: null, text: "Left" }, LABEL_REASONS.ambiguous],
    [{ group: null, text: "Goal" }, "goal"],
    // Nothing of that name: never created, never guessed.
    [{ group: "Outcome", text: "Penalty" }, LABEL_REASONS.notFound],
    [{ group: "Phase", text: "Goal" }, LABEL_REASONS.notFound],
    [{ group: null, text: "header" }, LABEL_REASONS.notFound],
  ])("%j → %s", (wanted, expected) => {
    const found = find(wanted);
    expect("label" in found ? found.label.id : found.reason).toBe(expected);
    // Asked again, the same answer.
    expect(find(wanted)).toEqual(found);
  });

  it("finds nothing while no labels are stored", () => {
    expect(labelFinder({ groups: [], labels: [] })({ group: "Outcome", text: "Goal" })).toEqual({
      reason: LABEL_REASONS.notFound,
    });
  });
});

describe("mapClipLabels", () => {
  const find = labelFinder(SET);
  it("keeps the first of a one-label group, every label of a several-label group, each once", () => {
    expect(
      mapClipLabels(
        [
          { group: "Outcome", text: "Shot saved" },
          { group: "Side", text: "Left" },
          { group: "Outcome", text: "Goal" },
          { group: 'Tags & "notes"', text: "counter" },
          { group: null, text: "counter" },
          { group: 'Tags & "notes"', text: "Left" },
          { group: "Outcome", text: "Penalty" },
          { group: "Side", text: "Right" },
        ],
        find,
        SET.groups,
      ),
    ).toEqual({
      ids: ["saved", "left", "counter", "left-tag"],
      unmapped: [
        { label: { group: "Outcome", text: "Goal" }, reason: LABEL_REASONS.oneOfGroup },
        { label: { group: "Outcome", text: "Penalty" }, reason: LABEL_REASONS.notFound },
        { label: { group: "Side", text: "Right" }, reason: LABEL_REASONS.oneOfGroup },
      ],
    });
  });

  it("brings back the stored labels a clip was exported with", () => {
    const carried = [SET.labels[1], SET.labels[2], ...SET.labels.slice(4, 9), SET.labels[9]];
    const written = exchangeLabels(carried, SET.groups);
    expect(written).toContainEqual({ group: 'Tags & "notes"', text: "⚽ <top> corner" });
    expect(mapClipLabels(written, find, SET.groups)).toEqual({
      ids: carried.map((l) => l.id),
      unmapped: [],
    });
  });

  it("writes no label whose group is gone", () => {
    expect(exchangeLabels([label("x", "g-gone", "Stray"), SET.labels[0]], SET.groups)).toEqual([
      { group: "Outcome", text: "Goal" },
    ]);
  });
});
