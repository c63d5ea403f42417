import { describe, expect, it } from "vitest";
import { CREATE_CLIP_TYPE_CODES } from "../data/schema";
import {
  beyondVideo,
  INSERT_IMPORTED_CLIP,
  INSERT_IMPORTED_COLOR,
  INSERT_IMPORTED_LABEL,
  INSERT_IMPORTED_TYPE,
  importStatements,
  labelOutcome,
  planImport,
} from "./importPlan";
import { LABEL_REASONS } from "./labelMapping";
import type { ExchangeLabel } from "./timeline";
import type { ReadInstance, ReadTimeline } from "./xmlReader";

const instance = (
  id: string,
  code: string,
  start: number,
  end: number,
  note = "",
  labels: ExchangeLabel[] = [],
): ReadInstance => ({
  id,
  code,
  start,
  end,
  note,
  labels,
});

const types = [
  { id: 1, name: "Attack", sort_order: 1 },
  { id: 2, name: "Defence", sort_order: 5 },
];

describe("planImport", () => {
  const read: ReadTimeline = {
    instances: [
      instance("1", "Attack", 10, 20, "first"),
      instance("2", "Corner", 30, 35),
      instance("3", "Press", 40, 45),
      instance("4", "Corner", 700, 705),
      instance("5", "Attack", 50.004, 59.996),
    ],
    skipped: [{ id: "6", reason: "it has no code" }],
    rows: [
      { code: "Unused", sortOrder: 1, color: "#00FF00" },
      { code: "Press", sortOrder: 2, color: "#0000FF" },
      { code: "Attack", sortOrder: 3, color: "#FF0000" },
    ],
  };

  it("creates the missing types after the existing ones, in row order, with their colours", () => {
    const plan = planImport(read, { duration: 600, types, clips: [] });
    expect(plan.newTypes).toEqual([
      { name: "Press", sortOrder: 6, color: "#0000FF" },
      { name: "Corner", sortOrder: 7, color: null },
    ]);
    expect(plan.clips.map((clip) => clip.id)).toEqual(["1", "2", "3", "5"]);
    expect(plan.skipped).toEqual([
      { id: "6", reason: "it has no code" },
      { id: "4", reason: beyondVideo(600) },
    ]);
    expect(beyondVideo(600)).toBe("it starts after the end of the video (10:00.00)");
  });

  it("lets every start through while the video's length is unknown", () => {
    expect(planImport(read, { duration: 0, types, clips: [] }).clips).toHaveLength(5);
  });

  it("finds the clips the video already has: same type, times within 0.01 s", () => {
    const plan = planImport(read, {
      duration: 600,
      types,
      clips: [
        { type_name: "Attack", start: 10.01, end: 19.99 },
        { type_name: "Attack", start: 50, end: 60 },
        // Another type, or a time 0.02 s away, is another clip.
        { type_name: "attack", start: 10, end: 20 },
        { type_name: "Press", start: 40.02, end: 45 },
      ],
    });
    expect(plan.duplicates.map((clip) => clip.id)).toEqual(["1", "5"]);
  });
});

describe("importStatements", () => {
  const plan = planImport(
    {
      instances: [instance("1", "Attack", 1, 2, "a & b"), instance("2", "Corner", 3, 4)],
      skipped: [],
      rows: [{ code: "Corner", sortOrder: 1, color: "#112233" }],
    },
    { duration: 0, types, clips: [{ type_name: "Attack", start: 1, end: 2 }] },
  );
  let n = 0;
  const ids = () => `id-${++n}`;

  it("makes the colour table where missing, the types, then the clips by type name", () => {
    n = 0;
    expect(importStatements(plan, "video-1", false, ids)).toEqual([
      { query: CREATE_CLIP_TYPE_CODES, values: [] },
      { query: INSERT_IMPORTED_TYPE, values: ["Corner", 6] },
      { query: INSERT_IMPORTED_COLOR, values: ["Corner", "#112233"] },
      { query: INSERT_IMPORTED_CLIP, values: ["id-1", "video-1", "Attack", 1, 2, "a & b"] },
      { query: INSERT_IMPORTED_CLIP, values: ["id-2", "video-1", "Corner", 3, 4, ""] },
    ]);
  });

  it("leaves out the clips the video has when asked to skip them", () => {
    n = 0;
    const clips = importStatements(plan, "video-1", true, ids).filter(
      (s) => s.query === INSERT_IMPORTED_CLIP,
    );
    expect(clips.map((s) => s.values[2])).toEqual(["Corner"]);
  });
});

describe("labels", () => {
  const labels = {
    groups: [
      { id: "g1", name: "Outcome", sort_order: 1, color: null, several: false },
      { id: "g2", name: "Tags", sort_order: 2, color: null, several: true },
    ],
    labels: [
      { id: "goal", group_id: "g1", name: "Goal", sort_order: 1, hotkey: null },
      { id: "saved", group_id: "g1", name: "Saved", sort_order: 2, hotkey: null },
      { id: "counter", group_id: "g2", name: "counter", sort_order: 1, hotkey: null },
    ],
  };
  const goal = { group: "Outcome", text: "Goal" };
  const penalty = { group: "Outcome", text: "Penalty" };
  const plan = planImport(
    {
      instances: [
        instance("1", "Attack", 1, 2, "", [goal, { group: null, text: "counter" }, penalty]),
        instance("2", "Attack", 3, 4, "", [goal, { group: "Outcome", text: "Saved" }, penalty]),
        instance("3", "Corner", 5, 6, "", [{ group: null, text: "near post" }, penalty, penalty]),
      ],
      skipped: [],
      rows: [],
    },
    { duration: 0, types, clips: [{ type_name: "Attack", start: 1, end: 2 }], labels },
  );

  it("puts the stored labels each instance names on its clip, in the same transaction", () => {
    let n = 0;
    const statements = importStatements(plan, "v", false, () => `id-${++n}`);
    const labelRows = statements
      .filter((s) => s.query === INSERT_IMPORTED_LABEL)
      .map((s) => s.values);
    expect(labelRows).toEqual([
      ["id-1", "goal"],
      ["id-1", "counter"],
      ["id-2", "goal"],
    ]);
    // Each clip's labels follow the clip itself.
    const clip2 = statements.findIndex((s) => s.values[0] === "id-2");
    expect(statements[clip2 + 1]).toEqual({
      query: INSERT_IMPORTED_LABEL,
      values: ["id-2", "goal"],
    });

    // A clip left out as a duplicate takes its labels with it.
    n = 0;
    const skipping = importStatements(plan, "v", true, () => `id-${++n}`);
    expect(skipping.filter((s) => s.query === INSERT_IMPORTED_LABEL).map((s) => s.values)).toEqual([
      ["id-1", "goal"],
    ]);
  });

  it("counts the labels attached and lists the others once each, with their clips", () => {
    expect(labelOutcome(plan, false)).toEqual({
      attached: 3,
      notAttached: [
        { text: "Outcome: Penalty", reason: LABEL_REASONS.notFound, clips: 3 },
        { text: "Outcome: Saved", reason: LABEL_REASONS.oneOfGroup, clips: 1 },
        { text: "near post", reason: LABEL_REASONS.notFound, clips: 1 },
      ],
    });
    expect(labelOutcome(plan, true)).toEqual({
      attached: 1,
      notAttached: [
        { text: "Outcome: Saved", reason: LABEL_REASONS.oneOfGroup, clips: 1 },
        { text: "Outcome: Penalty", reason: LABEL_REASONS.notFound, clips: 2 },
        { text: "near post", reason: LABEL_REASONS.notFound, clips: 1 },
      ],
    });
  });

  it("attaches nothing where no labels are stored (a database of an earlier release)", () => {
    const bare = planImport(
      { instances: [instance("1", "Attack", 1, 2, "", [goal])], skipped: [], rows: [] },
      { duration: 0, types, clips: [] },
    );
    expect(bare.clips[0].labelIds).toEqual([]);
    expect(labelOutcome(bare, true).notAttached).toEqual([
      { text: "Outcome: Goal", reason: LABEL_REASONS.notFound, clips: 1 },
    ]);
    expect(
      importStatements(bare, "v", true, () => "id").some((s) => s.query === INSERT_IMPORTED_LABEL),
    ).toBe(false);
  });
});

describe("planImport at scale", () => {
  // Quadratic work here would hang the page for minutes (and this test past its time limit).
  it("checks 100,000 clips against a video holding them all", () => {
    const count = 100_000;
    const instances = Array.from({ length: count }, (_, i) =>
      instance(String(i + 1), i % 2 ? "Attack" : "Defence", i * 0.5, i * 0.5 + 3),
    );
    const held = instances.map((i) => ({ type_name: i.code, start: i.start + 0.004, end: i.end }));
    const plan = planImport(
      { instances, skipped: [], rows: [] },
      { duration: 0, types, clips: held },
    );
    expect(plan.duplicates).toHaveLength(count);
  });
});
