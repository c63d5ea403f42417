import { describe, expect, it } from "vitest";
import type { Label } from "../../data/labels";
import { summarize, summaryCsv, summaryLength } from "./summary";

const label = (id: string, name: string): Label => ({
  id,
  group_id: "side",
  name,
  sort_order: 0,
  hotkey: null,
});
const LEFT = label("L", "Left");
const RIGHT = label("R", "Right");
const types = [
  { id: 2, name: "Attack" },
  { id: 1, name: "Defence" },
  { id: 3, name: "Set piece" },
];
const clip = (id: string, clip_type_id: number, start: number, end: number) => ({
  id,
  clip_type_id,
  start,
  end,
});

describe("summarize", () => {
  const shown = [
    clip("a1", 2, 0, 10),
    clip("a2", 2, 20, 25.5),
    clip("a3", 2, 30, 34),
    clip("d1", 1, 5, 7),
    // a type that is not listed (deleted meanwhile) is passed over
    clip("x1", 9, 0, 1),
  ];
  const labelsOf = new Map([
    ["a1", ["L", "G"]],
    // two labels of one group: counted in both columns, once in the total
    ["a2", ["L", "R"]],
    ["d1", ["R", "gone"]],
  ]);

  it("counts each type's shown clips per label of the group and in total, with their lengths", () => {
    const summary = summarize(shown, types, [LEFT, RIGHT], labelsOf);
    expect(summary.rows).toEqual([
      {
        typeId: 2,
        typeName: "Attack",
        cells: [
          { count: 2, seconds: 15.5 },
          { count: 1, seconds: 5.5 },
        ],
        total: { count: 3, seconds: 19.5 },
      },
      {
        typeId: 1,
        typeName: "Defence",
        cells: [
          { count: 0, seconds: 0 },
          { count: 1, seconds: 2 },
        ],
        total: { count: 1, seconds: 2 },
      },
    ]);
  });

  it("with no group chosen, or nothing shown, has only totals or no rows", () => {
    expect(summarize(shown, types, [], labelsOf).rows.map((r) => [r.typeName, r.total])).toEqual([
      ["Attack", { count: 3, seconds: 19.5 }],
      ["Defence", { count: 1, seconds: 2 }],
    ]);
    expect(summarize([], types, [LEFT], labelsOf).rows).toEqual([]);
  });

  it("writes the same numbers as CSV, names with commas or quotes quoted", () => {
    const summary = summarize(shown, types, [LEFT, label("R", 'Right, "far"')], labelsOf);
    expect(summaryCsv(summary, "Side")).toBe(
      [
        'Clip type / Side,Left clips,Left seconds,"Right, ""far"" clips","Right, ""far"" seconds",Total clips,Total seconds',
        "Attack,2,15.5,1,5.5,3,19.5",
        "Defence,0,0,1,2,1,2",
        "",
      ].join("\r\n"),
    );
  });
});

describe("summaryCsv", () => {
  it("writes names a spreadsheet would run as formulas as text, the figures as numbers", () => {
    const csv = summaryCsv(
      summarize(
        [clip("a1", 2, 0, 10)],
        [{ id: 2, name: "=1+2" }],
        [label("L", "@Left")],
        new Map([["a1", ["L"]]]),
      ),
      "-Side",
    );
    expect(csv.split("\r\n").slice(0, 2)).toEqual([
      `Clip type / -Side,"'@Left clips","'@Left seconds",Total clips,Total seconds`,
      `"'=1+2",1,10,1,10`,
    ]);
  });
});

describe("summaryLength", () => {
  it.each([
    [0, "0:00"],
    [19.5, "0:20"],
    [187.2, "3:07"],
    [4530, "75:30"],
  ])("%s s reads %s", (seconds, text) => {
    expect(summaryLength(seconds)).toBe(text);
  });
});
