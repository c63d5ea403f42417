// Drawings as stored: the versioned shape text, read strictly, and a damaged row passed over
// with a notice while the others are read.
import { describe, expect, it } from "vitest";
import { readShapes, writeShapes } from "../widgets/drawing/shapeJson";
import type { Shape } from "../widgets/drawing/shapes";
import { clipRoutines, DELETE_CLIP } from "./clips";
import {
  DELETE_CLIP_DRAWINGS,
  drawingRoutines,
  readDrawings,
  SELECT_VIDEO_DRAWINGS,
} from "./drawings";
import { fakeDatabase } from "./testDatabase";

const ARROW: Shape = {
  id: "a",
  kind: "arrow",
  color: "#FACC15",
  width: "medium",
  from: { x: 0.1, y: 0.2 },
  to: { x: 0.5, y: 0.6 },
};
const EVERY_KIND: Shape[] = [
  ARROW,
  {
    id: "l",
    kind: "line",
    color: "#FFFFFF",
    width: "thin",
    from: { x: 0, y: 0 },
    to: { x: 1, y: 1 },
  },
  { id: "p", kind: "pen", color: "#EF4444", width: "thick", points: [{ x: 0.3, y: 0.3 }] },
  {
    id: "e",
    kind: "ellipse",
    color: "#3B82F6",
    width: "thin",
    box: { x: 0.5, y: 0.5, w: -0.1, h: 0.2 },
  },
  { id: "r", kind: "rect", color: "#22C55E", width: "thin", box: { x: 0, y: 0, w: 0.1, h: 0.1 } },
  {
    id: "s",
    kind: "spotlight",
    color: "#F97316",
    width: "thin",
    box: { x: 0.2, y: 0.2, w: 0.1, h: 0.1 },
  },
  {
    id: "t",
    kind: "text",
    color: "#111111",
    width: "thick",
    at: { x: 0.1, y: 0.9 },
    text: "Press!\nNow",
  },
];

describe("shape text", () => {
  it("reads back every kind of shape as written, with its version", () => {
    const text = writeShapes(EVERY_KIND);
    expect(JSON.parse(text).version).toBe(1);
    expect(readShapes(text)).toEqual({ ok: true, shapes: EVERY_KIND });
  });

  it.each([
    ["not JSON", "{version:1", "not JSON"],
    ["no text", null, "no shapes"],
    ["a newer version", JSON.stringify({ version: 2, shapes: [] }), "unknown version 2"],
    ["no version", JSON.stringify({ shapes: [] }), "unknown version undefined"],
    ["a list instead of shapes", JSON.stringify({ version: 1, shapes: {} }), "no shape list"],
    [
      "an unknown kind",
      JSON.stringify({ version: 1, shapes: [{ ...ARROW, kind: "star" }] }),
      "shape 1 is damaged",
    ],
    [
      "a colour not offered",
      JSON.stringify({ version: 1, shapes: [ARROW, { ...ARROW, color: "red" }] }),
      "shape 2 is damaged",
    ],
    [
      "a point far off",
      JSON.stringify({ version: 1, shapes: [{ ...ARROW, to: { x: 1e9, y: 0 } }] }),
      "shape 1 is damaged",
    ],
    [
      "a missing point",
      JSON.stringify({ version: 1, shapes: [{ ...ARROW, from: null }] }),
      "shape 1 is damaged",
    ],
    [
      "an empty pen",
      JSON.stringify({ version: 1, shapes: [{ ...EVERY_KIND[2], points: [] }] }),
      "shape 1 is damaged",
    ],
  ])("refuses %s", (_, text, reason) => {
    expect(readShapes(text)).toEqual({ ok: false, reason });
  });
});

describe("drawing rows", () => {
  const good = (id: string, at: number) => ({
    id,
    clip_id: "c1",
    at_seconds: at,
    hold_seconds: 3,
    shapes: writeShapes([ARROW]),
  });

  it("passes over damaged rows with a line each and orders a clip's drawings by time", () => {
    const { drawings, skipped } = readDrawings([
      good("d2", 12),
      { ...good("bad", 1), shapes: "{" },
      { ...good("neg", 1), hold_seconds: -1 },
      { ...good("noclip", 1), clip_id: null },
      good("d1", 10.5),
    ]);
    expect(drawings.get("c1")?.map((d) => [d.id, d.at, d.hold])).toEqual([
      ["d1", 10.5, 3],
      ["d2", 12, 3],
    ]);
    expect(skipped).toEqual([
      "drawing bad: not JSON",
      "drawing neg: damaged time or clip",
      "drawing noclip: damaged time or clip",
    ]);
  });

  it("a page's read survives a damaged row and tells of it; a clip goes with its drawings", async () => {
    const fake = fakeDatabase({
      [SELECT_VIDEO_DRAWINGS]: [{ ...good("x", 1), shapes: "[]" }, good("y", 2)],
    });
    const notices: string[] = [];
    const list = await drawingRoutines(fake.open, (line) => notices.push(line)).listVideoDrawings(
      "v1",
    );
    expect([...list.keys()]).toEqual(["c1"]);
    expect(notices).toEqual(["Passed over a damaged drawing row (drawing x: not an object)."]);

    const clips = fakeDatabase();
    await clipRoutines(clips.open).deleteClip("c1");
    const batch = clips.sent.slice(clips.sent.indexOf("transaction") + 1).map((s) => s[0]);
    expect(batch).toContain(DELETE_CLIP_DRAWINGS);
    expect(batch.at(-1)).toBe(DELETE_CLIP);
  });
});
