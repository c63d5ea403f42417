// The geometry of drawing: where a pointer on the page falls on the picture, a shape's
// bounds, whether a point touches a shape, and moving and resizing shapes. Pure functions in
// picture coordinates; pixel sizes only where a tolerance is measured on screen.
import { pictureRect, type Rect, type Size } from "../player/picture";
import { type Box, type Point, type Shape, TEXT_SIZE } from "./shapes";

// A point of the page (client pixels) on the picture of a <video> whose box on the page is
// `element` and whose frame is `frame` (the picture lies centred inside, at the largest size
// that fits). Outside the picture the values lie below 0 or above 1.
export function pageToPicture(element: Rect, frame: Size, page: Point): Point {
  const inner = pictureRect({ width: element.width, height: element.height }, frame);
  return {
    x: inner.width > 0 ? (page.x - element.x - inner.x) / inner.width : 0,
    y: inner.height > 0 ? (page.y - element.y - inner.y) / inner.height : 0,
  };
}

export function pictureToPage(element: Rect, frame: Size, point: Point): Point {
  const inner = pictureRect({ width: element.width, height: element.height }, frame);
  return {
    x: element.x + inner.x + point.x * inner.width,
    y: element.y + inner.y + point.y * inner.height,
  };
}

// A box with its width and height made positive.
export function normalBox(box: Box): Box {
  return {
    x: Math.min(box.x, box.x + box.w),
    y: Math.min(box.y, box.y + box.h),
    w: Math.abs(box.w),
    h: Math.abs(box.h),
  };
}

function boxOf(points: readonly Point[]): Box {
  const xs = points.map((p) => p.x);
  const ys = points.map((p) => p.y);
  const x = Math.min(...xs);
  const y = Math.min(...ys);
  return { x, y, w: Math.max(...xs) - x, h: Math.max(...ys) - y };
}

// The width of a text shape as a fraction of the picture's width; by default a guess from
// its longest line (the page measures with the canvas).
export type TextWidth = (text: string, shape: Shape) => number;

// The rows of a text shape and its height as a fraction of the picture's height.
export function textHeight(shape: Shape & { kind: "text" }): number {
  const rows = Math.max(1, shape.text.split("\n").length);
  return TEXT_SIZE[shape.width] * (1 + (rows - 1) * 1.15);
}

export function shapeBounds(shape: Shape, textWidth: TextWidth, aspect = 16 / 9): Box {
  switch (shape.kind) {
    case "arrow":
    case "line":
      return boxOf([shape.from, shape.to]);
    case "pen":
      return boxOf(shape.points);
    case "rect":
    case "ellipse":
    case "spotlight":
      return normalBox(shape.box);
    case "text": {
      const w = textWidth(shape.text, shape) || (TEXT_SIZE[shape.width] * 0.5) / aspect;
      return { x: shape.at.x, y: shape.at.y, w, h: textHeight(shape) };
    }
  }
}

function distanceToSegment(p: Point, a: Point, b: Point): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const length = dx * dx + dy * dy;
  const t =
    length === 0 ? 0 : Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length));
  return Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether `point` touches the shape, within `tolerance` pixels of a picture of `size`. Lines
// and outlines are touched on their stroke; a text, a spotlight and a shape's inside count
// whole for boxes, so a small circle is easy to pick.
export function touches(
  shape: Shape,
  point: Point,
  size: Size,
  tolerance: number,
  textWidth: TextWidth,
): boolean {
  const toPx = (p: Point): Point => ({ x: p.x * size.width, y: p.y * size.height });
  const p = toPx(point);
  const near = (a: Point, b: Point) => distanceToSegment(p, toPx(a), toPx(b)) <= tolerance;
  switch (shape.kind) {
    case "arrow":
    case "line":
      return near(shape.from, shape.to);
    case "pen":
      return shape.points.some((a, i) =>
        near(a, shape.points[Math.min(i + 1, shape.points.length - 1)]),
      );
    default: {
      const b = shapeBounds(shape, textWidth, size.width / Math.max(1, size.height));
      const x = b.x * size.width;
      const y = b.y * size.height;
      return (
        p.x >= x - tolerance &&
        p.x <= x + b.w * size.width + tolerance &&
        p.y >= y - tolerance &&
        p.y <= y + b.h * size.height + tolerance
      );
    }
  }
}

// The topmost shape that `point` touches (later shapes lie on top), or null.
export function shapeAt(
  shapes: readonly Shape[],
  point: Point,
  size: Size,
  tolerance: number,
  textWidth: TextWidth,
): Shape | null {
  for (let i = shapes.length - 1; i >= 0; i--) {
    if (touches(shapes[i], point, size, tolerance, textWidth)) return shapes[i];
  }
  return null;
}

export function moveShape(shape: Shape, dx: number, dy: number): Shape {
  const move = (p: Point): Point => ({ x: p.x + dx, y: p.y + dy });
  switch (shape.kind) {
    case "arrow":
    case "line":
      return { ...shape, from: move(shape.from), to: move(shape.to) };
    case "pen":
      return { ...shape, points: shape.points.map(move) };
    case "rect":
    case "ellipse":
    case "spotlight":
      return { ...shape, box: { ...shape.box, x: shape.box.x + dx, y: shape.box.y + dy } };
    case "text":
      return { ...shape, at: move(shape.at) };
  }
}

export type Corner = "nw" | "ne" | "sw" | "se";

export const CORNERS: readonly Corner[] = ["nw", "ne", "sw", "se"];

export function cornerPoint(box: Box, corner: Corner): Point {
  return {
    x: corner.endsWith("w") ? box.x : box.x + box.w,
    y: corner.startsWith("n") ? box.y : box.y + box.h,
  };
}

// The shape stretched so that the `corner` of its bounds `from` lies at `to`, the opposite
// corner staying; a text only moves (its size is its width setting).
export function resizeShape(shape: Shape, from: Box, corner: Corner, to: Point): Shape {
  const fixed = cornerPoint(from, ({ nw: "se", ne: "sw", sw: "ne", se: "nw" } as const)[corner]);
  if (shape.kind === "text") {
    const moved = cornerPoint(from, corner);
    return moveShape(shape, to.x - moved.x, to.y - moved.y);
  }
  const sx = from.w === 0 ? 1 : (to.x - fixed.x) / (cornerPoint(from, corner).x - fixed.x);
  const sy = from.h === 0 ? 1 : (to.y - fixed.y) / (cornerPoint(from, corner).y - fixed.y);
  const map = (p: Point): Point => ({
    x: fixed.x + (p.x - fixed.x) * sx,
    y: fixed.y + (p.y - fixed.y) * sy,
  });
  switch (shape.kind) {
    case "arrow":
    case "line":
      return { ...shape, from: map(shape.from), to: map(shape.to) };
    case "pen":
      return { ...shape, points: shape.points.map(map) };
    default: {
      const a = map({ x: shape.box.x, y: shape.box.y });
      const b = map({ x: shape.box.x + shape.box.w, y: shape.box.y + shape.box.h });
      return { ...shape, box: { x: a.x, y: a.y, w: b.x - a.x, h: b.y - a.y } };
    }
  }
}
