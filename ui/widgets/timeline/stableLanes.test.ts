import { describe, expect, it } from "vitest";
import { stabiliseLanes } from "./stableLanes";
import type { TimelineLane } from "./types";

function lanes(): TimelineLane[] {
  return [
    {
      id: 1,
      name: "Attack",
      clips: [
        { id: "a", type_name: "Attack", start: 1, end: 2 },
        { id: "b", type_name: "Attack", start: 5, end: 9 },
      ],
    },
    { id: 2, name: "Defence", clips: [{ id: "c", type_name: "Defence", start: 3, end: 4 }] },
    { id: 3, name: "Set piece", clips: [] },
  ];
}

describe("stabiliseLanes", () => {
  it("keeps the previous list when a rebuilt list draws the same", () => {
    const previous = lanes();
    expect(stabiliseLanes(previous, lanes())).toBe(previous);
  });

  it("replaces only the lanes that draw differently", () => {
    const previous = lanes();
    const next = lanes();
    next[1] = { ...next[1], clips: [{ id: "c", type_name: "Defence", start: 3, end: 4.5 }] };
    const result = stabiliseLanes(previous, next);
    expect(result).not.toBe(previous);
    expect(result[0]).toBe(previous[0]);
    expect(result[1]).toBe(next[1]);
    expect(result[2]).toBe(previous[2]);
  });

  it.each([
    ["a lane removed", (l: TimelineLane[]) => l.slice(0, 2)],
    ["a lane added", (l: TimelineLane[]) => [...l, { id: 4, name: "Foul", clips: [] }]],
    ["a renamed type", (l: TimelineLane[]) => [{ ...l[0], name: "Attacks" }, l[1], l[2]]],
    ["a type's new colour", (l: TimelineLane[]) => [{ ...l[0], color: "#22C55E" }, l[1], l[2]]],
    ["lanes reordered", (l: TimelineLane[]) => [l[1], l[0], l[2]]],
    [
      "a clip moved between lanes",
      (l: TimelineLane[]) => [
        { ...l[0], clips: l[0].clips.slice(1) },
        { ...l[1], clips: [{ ...l[0].clips[0], type_name: "Defence" }, ...l[1].clips] },
        l[2],
      ],
    ],
  ])("sees %s", (_name, change) => {
    const previous = lanes();
    const next = change(lanes());
    const result = stabiliseLanes(previous, next);
    expect(result).not.toBe(previous);
    const drawn = (l: TimelineLane) => [
      l.name,
      l.color,
      l.clips.map((c) => [c.id, c.start, c.end]),
    ];
    expect(result.map(drawn)).toEqual(next.map(drawn));
  });
});
