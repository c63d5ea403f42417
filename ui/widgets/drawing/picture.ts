// A drawing as a picture of its own: its shapes painted by the one painter (render.ts) on a
// transparent canvas of a given size, as PNG. The export lays these pictures over the video;
// "Save frame…" paints the shapes over the video's frame the same way.
import { type PaintSize, paintShapes } from "./render";
import type { Shape } from "./shapes";

// The size a drawing is painted at for a picture of `source` size in an export of at most
// `height` lines (null: the source's own size): the source's shape, never larger than it.
export function paintSizeFor(source: PaintSize | null, height: number | null): PaintSize {
  const fallback = { width: 1920, height: 1080 };
  const size =
    source && source.width > 0 && source.height > 0 ? source : (fallback satisfies PaintSize);
  if (height === null || size.height <= height) {
    return { width: Math.round(size.width), height: Math.round(size.height) };
  }
  const scale = height / size.height;
  // Even sizes, as the encoders want them.
  return { width: Math.max(2, 2 * Math.round((size.width * scale) / 2)), height };
}

export function makeCanvas(size: PaintSize): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = size.width;
  canvas.height = size.height;
  return canvas;
}

// The PNG's bytes in base64, without the data URL's head.
export function canvasPngBase64(canvas: HTMLCanvasElement): string {
  const url = canvas.toDataURL("image/png");
  return url.slice(url.indexOf(",") + 1);
}

// The shapes on a transparent picture of `size`, as PNG in base64.
export function drawingPngBase64(shapes: readonly Shape[], size: PaintSize): string {
  const canvas = makeCanvas(size);
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("no 2D canvas to paint the drawing on");
  paintShapes(ctx, shapes, size);
  return canvasPngBase64(canvas);
}
