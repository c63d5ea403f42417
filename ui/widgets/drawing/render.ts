// Paints a drawing's shapes on a 2D canvas of any size. The one painter of drawings: the
// player's layer paints with it on screen, and the export and the saved frames paint with it
// into pictures of the output's size, so what is exported is what was seen.
import { type Box, type Point, type Shape, STROKE, TEXT_SIZE, type Width } from "./shapes";

export interface PaintSize {
  width: number;
  height: number;
}

// How dark the picture is outside a spotlight.
export const SPOTLIGHT_DIM = "rgba(0, 0, 0, 0.55)";

export const TEXT_FONT = '"Liberation Sans", Arial, Helvetica, sans-serif';

export const strokePixels = (width: Width, size: PaintSize): number =>
  Math.max(1, STROKE[width] * size.height);

export const textPixels = (width: Width, size: PaintSize): number =>
  Math.max(6, TEXT_SIZE[width] * size.height);

const px = (p: Point, size: PaintSize): Point => ({ x: p.x * size.width, y: p.y * size.height });

function pixelBox(box: Box, size: PaintSize) {
  const x = Math.min(box.x, box.x + box.w) * size.width;
  const y = Math.min(box.y, box.y + box.h) * size.height;
  return { x, y, w: Math.abs(box.w) * size.width, h: Math.abs(box.h) * size.height };
}

function ellipsePath(ctx: CanvasRenderingContext2D, box: Box, size: PaintSize): void {
  const b = pixelBox(box, size);
  ctx.ellipse(b.x + b.w / 2, b.y + b.h / 2, b.w / 2, b.h / 2, 0, 0, Math.PI * 2);
}

// The arrow's head: a filled triangle whose size follows the stroke.
export function arrowHead(from: Point, to: Point, stroke: number): [Point, Point, Point] {
  const angle = Math.atan2(to.y - from.y, to.x - from.x);
  const length = Math.max(10, stroke * 4.5);
  const spread = Math.PI / 7;
  return [
    to,
    { x: to.x - length * Math.cos(angle - spread), y: to.y - length * Math.sin(angle - spread) },
    { x: to.x - length * Math.cos(angle + spread), y: to.y - length * Math.sin(angle + spread) },
  ];
}

function paintShape(ctx: CanvasRenderingContext2D, shape: Shape, size: PaintSize): void {
  const stroke = strokePixels(shape.width, size);
  ctx.strokeStyle = shape.color;
  ctx.fillStyle = shape.color;
  ctx.lineWidth = stroke;
  ctx.lineCap = "round";
  ctx.lineJoin = "round";
  switch (shape.kind) {
    case "line":
    case "arrow": {
      const from = px(shape.from, size);
      let to = px(shape.to, size);
      if (shape.kind === "arrow") {
        const head = arrowHead(from, to, stroke);
        // The line stops inside the head, so its round end does not show past the tip.
        const back = { x: (head[1].x + head[2].x) / 2, y: (head[1].y + head[2].y) / 2 };
        ctx.beginPath();
        ctx.moveTo(head[0].x, head[0].y);
        ctx.lineTo(head[1].x, head[1].y);
        ctx.lineTo(head[2].x, head[2].y);
        ctx.closePath();
        ctx.fill();
        to = back;
      }
      ctx.beginPath();
      ctx.moveTo(from.x, from.y);
      ctx.lineTo(to.x, to.y);
      ctx.stroke();
      return;
    }
    case "pen": {
      const [first, ...rest] = shape.points.map((p) => px(p, size));
      ctx.beginPath();
      ctx.moveTo(first.x, first.y);
      if (rest.length === 0) ctx.lineTo(first.x + 0.01, first.y);
      for (const p of rest) ctx.lineTo(p.x, p.y);
      ctx.stroke();
      return;
    }
    case "rect": {
      const b = pixelBox(shape.box, size);
      ctx.strokeRect(b.x, b.y, b.w, b.h);
      return;
    }
    case "ellipse":
    case "spotlight": {
      ctx.beginPath();
      ellipsePath(ctx, shape.box, size);
      ctx.stroke();
      return;
    }
    case "text": {
      const height = textPixels(shape.width, size);
      const at = px(shape.at, size);
      ctx.font = `bold ${height}px ${TEXT_FONT}`;
      ctx.textBaseline = "top";
      ctx.lineWidth = Math.max(2, height / 8);
      // A dark edge keeps light text legible on a light picture, a light one dark text.
      ctx.strokeStyle = shape.color === "#111111" ? "rgba(255,255,255,0.85)" : "rgba(0,0,0,0.8)";
      shape.text.split("\n").forEach((line, i) => {
        const y = at.y + i * height * 1.15;
        ctx.strokeText(line, at.x, y);
        ctx.fillText(line, at.x, y);
      });
      return;
    }
  }
}

// Clears the canvas and paints the shapes: the dimmed picture around every spotlight first,
// then each shape in order.
export function paintShapes(
  ctx: CanvasRenderingContext2D,
  shapes: readonly Shape[],
  size: PaintSize,
): void {
  ctx.clearRect(0, 0, size.width, size.height);
  const spots = shapes.filter((shape) => shape.kind === "spotlight");
  if (spots.length > 0) {
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, size.width, size.height);
    for (const spot of spots) {
      const b = pixelBox(spot.box, size);
      ctx.moveTo(b.x + b.w, b.y + b.h / 2);
      ellipsePath(ctx, spot.box, size);
    }
    ctx.fillStyle = SPOTLIGHT_DIM;
    ctx.fill("evenodd");
    ctx.restore();
  }
  for (const shape of shapes) {
    ctx.save();
    paintShape(ctx, shape, size);
    ctx.restore();
  }
}

// The width of a text shape's widest line as a fraction of the picture's width.
export function measureText(
  ctx: CanvasRenderingContext2D,
  text: string,
  width: Width,
  size: PaintSize,
): number {
  const height = textPixels(width, size);
  ctx.save();
  ctx.font = `bold ${height}px ${TEXT_FONT}`;
  const widest = Math.max(0, ...text.split("\n").map((line) => ctx.measureText(line).width));
  ctx.restore();
  return size.width > 0 ? widest / size.width : 0;
}
