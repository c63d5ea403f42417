// What a drawing on the picture is made of. Every position is in picture coordinates: 0 to 1
// across and down the video frame, so a drawing stays on the same spot of the picture at any
// window size, in full screen and at any export resolution. Stroke widths and text sizes are
// fractions of the frame's height for the same reason.

export interface Point {
  x: number;
  y: number;
}

// A rectangle in picture coordinates; width and height may be negative while it is drawn
// from its lower right corner.
export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export type Tool = "select" | "arrow" | "line" | "pen" | "ellipse" | "rect" | "text" | "spotlight";

export type Width = "thin" | "medium" | "thick";

interface Stroke {
  id: string;
  color: string;
  width: Width;
}

export interface ArrowShape extends Stroke {
  kind: "arrow";
  from: Point;
  to: Point;
}

export interface LineShape extends Stroke {
  kind: "line";
  from: Point;
  to: Point;
}

export interface PenShape extends Stroke {
  kind: "pen";
  points: Point[];
}

export interface EllipseShape extends Stroke {
  kind: "ellipse";
  box: Box;
}

export interface RectShape extends Stroke {
  kind: "rect";
  box: Box;
}

// A lit ellipse: the rest of the picture is dimmed.
export interface SpotlightShape extends Stroke {
  kind: "spotlight";
  box: Box;
}

// One or more lines of text whose top left corner is `at`; its size follows the width.
export interface TextShape extends Stroke {
  kind: "text";
  at: Point;
  text: string;
}

export type Shape =
  ArrowShape | LineShape | PenShape | EllipseShape | RectShape | SpotlightShape | TextShape;

export type ShapeKind = Shape["kind"];

export const SHAPE_KINDS: readonly ShapeKind[] = [
  "arrow",
  "line",
  "pen",
  "ellipse",
  "rect",
  "spotlight",
  "text",
];

// The eight colours of the drawing tools: bright enough to stand out on a pitch.
export const DRAWING_COLORS: readonly { name: string; value: string }[] = [
  { name: "Yellow", value: "#FACC15" },
  { name: "Red", value: "#EF4444" },
  { name: "White", value: "#FFFFFF" },
  { name: "Blue", value: "#3B82F6" },
  { name: "Green", value: "#22C55E" },
  { name: "Orange", value: "#F97316" },
  { name: "Pink", value: "#EC4899" },
  { name: "Black", value: "#111111" },
];

export const WIDTHS: readonly Width[] = ["thin", "medium", "thick"];

// Stroke widths as fractions of the frame's height.
export const STROKE: Record<Width, number> = { thin: 0.004, medium: 0.008, thick: 0.014 };

// Text heights as fractions of the frame's height.
export const TEXT_SIZE: Record<Width, number> = { thin: 0.04, medium: 0.06, thick: 0.09 };

// How long a new drawing holds the picture, in seconds.
export const DEFAULT_HOLD = 3;

// A stored drawing: the shapes shown at `at` (a time of the clip's video, in seconds) for
// `hold` seconds; a hold of 0 shows them over the moving picture until the clip's end.
export interface Drawing {
  id: string;
  clipId: string;
  at: number;
  hold: number;
  shapes: Shape[];
}
