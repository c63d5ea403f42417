import { describe, expect, it } from "vitest";
import { CREATE_CLIP_TYPE_CODES } from "../data/schema";
import {
  beyondVideo,
  INSERT_IMPORTED_CLIP,
  INSERT_IMPORTED_COLOR,
  INSERT_IMPORTED_TYPE,
  importStatements,
  planImport,
} from "./importPlan";
import type { ReadInstance, ReadTimeline } from "./xmlReader";

const instance = (
  id: string,
  code: string,
  start: number,
  end: number,
  note = "",
): ReadInstance => ({
  id,
  code,
  start,
  end,
  note,
  labels: [],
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
