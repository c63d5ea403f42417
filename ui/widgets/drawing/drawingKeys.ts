// The keys of the drawing layer. While it is open it takes every key press first, so the
// tagging, code and transport keys are off; a text box being typed in takes every key itself.
import type { ShortcutRow } from "../player/transportKeys";
import type { Tool } from "./shapes";

export const TOOL_KEYS: Record<string, Tool> = {
  v: "select",
  a: "arrow",
  n: "line",
  p: "pen",
  o: "ellipse",
  b: "rect",
  t: "text",
  g: "spotlight",
};

export type DrawingKeyAction =
  | { kind: "tool"; tool: Tool }
  | { kind: "color"; index: number }
  | { kind: "thinner" }
  | { kind: "thicker" }
  | { kind: "undo" }
  | { kind: "redo" }
  | { kind: "delete" }
  | { kind: "leave" }
  // Every other key: nothing happens, and nothing else hears it.
  | { kind: "swallow" };

export interface DrawingPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export function routeDrawingKey(press: DrawingPress): DrawingKeyAction {
  const key = press.key.toLowerCase();
  if (press.ctrlKey || press.metaKey) {
    if (key === "z") return { kind: press.shiftKey ? "redo" : "undo" };
    if (key === "y") return { kind: "redo" };
    return { kind: "swallow" };
  }
  if (press.key === "Escape") return { kind: "leave" };
  if (press.key === "Delete" || press.key === "Backspace") return { kind: "delete" };
  if (press.altKey) return { kind: "swallow" };
  if (key in TOOL_KEYS) return { kind: "tool", tool: TOOL_KEYS[key] };
  if (/^[1-8]$/.test(key)) return { kind: "color", index: Number(key) - 1 };
  if (key === "[") return { kind: "thinner" };
  if (key === "]") return { kind: "thicker" };
  return { kind: "swallow" };
}

// The rows of the "Keyboard shortcuts" panel for the drawing layer.
export const DRAWING_SHORTCUTS: readonly ShortcutRow[] = [
  { keys: "While drawing: V", does: "Select, move, resize" },
  { keys: "A / N / P", does: "Arrow / line / pen" },
  { keys: "O / B / G", does: "Ellipse / rectangle / spotlight" },
  { keys: "T", does: "Text" },
  { keys: "1 – 8", does: "Colour" },
  { keys: "[  ]", does: "Thinner / thicker" },
  { keys: "Ctrl + Z", does: "Undo" },
  { keys: "Ctrl + Shift + Z", does: "Redo" },
  { keys: "Delete", does: "Remove the selected shape" },
  { keys: "Esc", does: "Save the drawing and stop drawing" },
];
