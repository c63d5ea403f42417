// The shapes of a drawing as stored text: {"version":1,"shapes":[…]}. Reading is strict, so a
// damaged text (not JSON, a version this release does not know, a shape with a missing or
// out-of-range value) is refused as a whole and the caller passes over its drawing.
import {
  type Box,
  DRAWING_COLORS,
  type Point,
  type Shape,
  type ShapeKind,
  WIDTHS,
  type Width,
} from "./shapes";

export const SHAPES_VERSION = 1;

export function writeShapes(shapes: readonly Shape[]): string {
  return JSON.stringify({ version: SHAPES_VERSION, shapes });
}

export type ShapesRead = { ok: true; shapes: Shape[] } | { ok: false; reason: string };

// Positions may lie a little outside the picture (a shape dragged partly off it), not far.
const LIMIT = 10;

const finite = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && Math.abs(value) <= LIMIT;

function point(value: unknown): Point | null {
  if (typeof value !== "object" || value === null) return null;
  const { x, y } = value as Record<string, unknown>;
  return finite(x) && finite(y) ? { x, y } : null;
}

function box(value: unknown): Box | null {
  if (typeof value !== "object" || value === null) return null;
  const { x, y, w, h } = value as Record<string, unknown>;
  return finite(x) && finite(y) && finite(w) && finite(h) ? { x, y, w, h } : null;
}

const COLORS = new Set(DRAWING_COLORS.map((color) => color.value));

function shape(value: unknown): Shape | null {
  if (typeof value !== "object" || value === null) return null;
  const row = value as Record<string, unknown>;
  const { id, color, width } = row;
  if (typeof id !== "string" || id === "") return null;
  if (typeof color !== "string" || !COLORS.has(color)) return null;
  if (typeof width !== "string" || !WIDTHS.includes(width as Width)) return null;
  const base = { id, color, width: width as Width };
  const kind = row.kind as ShapeKind;
  switch (kind) {
    case "arrow":
    case "line": {
      const from = point(row.from);
      const to = point(row.to);
      return from && to ? { ...base, kind, from, to } : null;
    }
    case "pen": {
      if (!Array.isArray(row.points) || row.points.length === 0) return null;
      const points = row.points.map(point);
      return points.every((p) => p !== null) ? { ...base, kind, points: points as Point[] } : null;
    }
    case "ellipse":
    case "rect":
    case "spotlight": {
      const b = box(row.box);
      return b ? { ...base, kind, box: b } : null;
    }
    case "text": {
      const at = point(row.at);
      return at && typeof row.text === "string" ? { ...base, kind, at, text: row.text } : null;
    }
    default:
      return null;
  }
}

export function readShapes(text: unknown): ShapesRead {
  if (typeof text !== "string") return { ok: false, reason: "no shapes" };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { ok: false, reason: "not JSON" };
  }
  if (typeof parsed !== "object" || parsed === null || Array.isArray(parsed)) {
    return { ok: false, reason: "not an object" };
  }
  const { version, shapes } = parsed as Record<string, unknown>;
  if (version !== SHAPES_VERSION)
    return { ok: false, reason: `unknown version ${String(version)}` };
  if (!Array.isArray(shapes)) return { ok: false, reason: "no shape list" };
  const read: Shape[] = [];
  for (const [i, value] of shapes.entries()) {
    const one = shape(value);
    if (!one) return { ok: false, reason: `shape ${i + 1} is damaged` };
    read.push(one);
  }
  return { ok: true, shapes: read };
}
