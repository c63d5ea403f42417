// The transport's keys, the same on every page with a player, and the list the "Keyboard
// shortcuts" panel shows.
import { TRANSPORT_KEYS } from "../../lib/hotkeys";

export type TransportAction =
  | "toggle-play"
  | "slower"
  | "pause"
  | "faster"
  | "frame-back"
  | "frame-forward"
  | "loop"
  | "shortcuts"
  // the drawing layer over the paused picture
  | "draw"
  // 5 s back or forward
  | "step-back"
  | "step-forward"
  // 1 s back or forward
  | "step-back-1"
  | "step-forward-1";

export interface TransportPress {
  // The produced character or the key's name, as the event's `key`.
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey?: boolean;
  altKey?: boolean;
}

// The parts of the focused element that decide whether it takes typing.
export interface FocusedElement {
  tagName: string;
  getAttribute(name: string): string | null;
}

// Fields, text areas, editable elements and text boxes take typing; drop-down lists, buttons
// and the player do not. Check boxes are fields too.
export function isTextEntry(element: FocusedElement | null | undefined): boolean {
  if (!element) return false;
  const tag = element.tagName.toUpperCase();
  return (
    tag === "INPUT" ||
    tag === "TEXTAREA" ||
    element.getAttribute("contenteditable") === "true" ||
    element.getAttribute("role") === "textbox"
  );
}

const LETTER_KEYS: Record<string, TransportAction> = {
  [TRANSPORT_KEYS.slower]: "slower",
  [TRANSPORT_KEYS.pause]: "pause",
  [TRANSPORT_KEYS.faster]: "faster",
  [TRANSPORT_KEYS.frameBack]: "frame-back",
  [TRANSPORT_KEYS.frameForward]: "frame-forward",
  [TRANSPORT_KEYS.loop]: "loop",
  [TRANSPORT_KEYS.shortcutsPanel]: "shortcuts",
  [TRANSPORT_KEYS.draw]: "draw",
};

// The transport action of a key press, or null. Space and the arrows act whatever modifier
// is held (Shift makes an arrow's jump 1 s); the other keys only without Ctrl, Cmd or Alt, so
// the browser's and the window's own combinations stay theirs. Whether the focus takes
// typing is for the caller to decide first.
export function routeTransportKey(press: TransportPress): TransportAction | null {
  const { key } = press;
  if (key === TRANSPORT_KEYS.playPause || key === "Space") return "toggle-play";
  if (key === "ArrowLeft") return press.shiftKey ? "step-back-1" : "step-back";
  if (key === "ArrowRight") return press.shiftKey ? "step-forward-1" : "step-forward";
  if (press.ctrlKey || press.metaKey || press.altKey) return null;
  return LETTER_KEYS[key.toLowerCase()] ?? null;
}

export interface ShortcutRow {
  keys: string;
  does: string;
}

// The rows of the "Keyboard shortcuts" panel for the transport.
export const TRANSPORT_SHORTCUTS: readonly ShortcutRow[] = [
  { keys: "Space", does: "Play / pause" },
  { keys: "J", does: "Slower" },
  { keys: "K", does: "Pause" },
  { keys: "L", does: "Faster" },
  { keys: ", (comma)", does: "One frame back" },
  { keys: ". (period)", does: "One frame forward" },
  { keys: "←  →", does: "5 s back / forward" },
  { keys: "Shift + ←  →", does: "1 s back / forward" },
  { keys: "R", does: "Loop on / off" },
  { keys: "D", does: "Draw on the paused picture" },
  { keys: "?", does: "Show these shortcuts" },
];
