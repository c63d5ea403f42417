import { describe, expect, it } from "vitest";
import type { Label, LabelSet } from "../../../data/labels";
import { labelKeyMap, labelTarget, pressLabel } from "./labelPress";

const label = (id: string, group_id: string, hotkey: string | null = null): Label => ({
  id,
  group_id,
  name: id,
  sort_order: 0,
  hotkey,
});
const SET: LabelSet = {
  groups: [
    { id: "side", name: "Side", sort_order: 1, color: null, several: false },
    { id: "player", name: "Player", sort_order: 2, color: null, several: true },
  ],
  labels: [
    label("left", "side", "1"),
    label("right", "side", "2"),
    label("p7", "player", "a"),
    label("p9", "player"),
  ],
};
const byId = (id: string) => SET.labels.find((l) => l.id === id) as Label;

describe("pressLabel", () => {
  it.each<[string[], string, string, string[]]>([
    [[], "left", "add", ["left"]],
    // one label per group: the other side gives way; other groups stay
    [["left", "p7"], "right", "add", ["p7", "right"]],
    // a group that allows several keeps the others
    [["p7", "left"], "p9", "add", ["p7", "left", "p9"]],
    // a second press takes the label off
    [["left", "p7"], "left", "remove", ["p7"]],
  ])("%j pressed %s: %s, then %j", (carried, id, action, next) => {
    expect(pressLabel(carried, byId(id), SET)).toEqual({ action, next });
  });
});

describe("labelKeyMap", () => {
  it("maps keys to labels, passing over keys a clip type holds", () => {
    const map = labelKeyMap(SET.labels, new Set(["2"]));
    expect([...map].map(([key, l]) => [key, l.id])).toEqual([
      ["1", "left"],
      ["a", "p7"],
    ]);
  });
});

describe("labelTarget", () => {
  const clips = [
    { id: "c1", created_at: "2024-05-01 10:00:00" },
    { id: "c2", created_at: "2024-05-03 08:00:00" },
    { id: "c3", created_at: "2024-05-02 12:00:00" },
  ];
  it.each<[string[], string | null, boolean]>([
    // nothing chosen or stored yet: the video's newest clip
    [[], "c2", true],
    [["c1", "c3"], "c3", true],
    // saved, but the list is not read again yet: labelled all the same
    [["c1", "new"], "new", false],
  ])("chosen or stored %j acts on %s (in the list: %s)", (picked, id, listed) => {
    const target = labelTarget(picked, clips);
    expect(target?.id ?? null).toBe(id);
    expect(target?.clip != null).toBe(listed);
  });

  it("acts on nothing in a video without clips; of clips of one second, on the last", () => {
    expect(labelTarget([], [])).toBeNull();
    const same = [
      { id: "a", created_at: "2024-05-01 10:00:00" },
      { id: "b", created_at: "2024-05-01 10:00:00" },
      { id: "c", created_at: "2024-04-01 10:00:00" },
    ];
    expect(labelTarget([], same)?.id).toBe("b");
  });
});
