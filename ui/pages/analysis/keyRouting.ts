// What a key press in the window does on the analysis page, from the key, the modifier keys
// and the element that has the keyboard focus.
import {
  type FocusedElement,
  isTextEntry,
  routeTransportKey,
  type TransportAction,
} from "../../widgets/player/transportKeys";

export { type FocusedElement, isTextEntry };

// The tagging keys, then the player's transport (the same on every page with a player).
export type KeyAction = "save" | "mark-start" | "mark-end" | "cancel-edit" | TransportAction;

export interface KeyDecision {
  action: KeyAction | null;
  // Suppress the browser's own handling of the key.
  preventDefault: boolean;
  // Take the focus away from the focused element.
  leaveField: boolean;
}

export interface KeyPress {
  // The produced character or the key's name, as the event's `key`.
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey?: boolean;
  altKey?: boolean;
}

const NOTHING: KeyDecision = { action: null, preventDefault: false, leaveField: false };

const act = (action: KeyAction): KeyDecision => ({
  action,
  preventDefault: true,
  leaveField: false,
});

export function routeKey(
  press: KeyPress,
  focused: FocusedElement | null | undefined,
  editing: boolean,
): KeyDecision {
  const { key } = press;
  const command = press.ctrlKey || press.metaKey;

  if (isTextEntry(focused)) {
    // Typing goes to the field; Escape leaves it and, while a clip is edited, closes the edit.
    if (key !== "Escape") return NOTHING;
    return editing
      ? { action: "cancel-edit", preventDefault: true, leaveField: true }
      : { action: null, preventDefault: false, leaveField: true };
  }

  if (key === "s" || key === "S") return act(command ? "save" : "mark-start");
  if (key === "e" || key === "E") return command ? NOTHING : act("mark-end");
  if (key === "Escape") return editing ? act("cancel-edit") : NOTHING;
  const transport = routeTransportKey(press);
  return transport ? act(transport) : NOTHING;
}

// The tagging bar's note field types every letter, S and E included; Ctrl+S / Cmd+S and
// Enter in it save the clip, as the save button does. An Enter that ends an input method's
// composition only ends the composition.
export function noteFieldSaves(press: KeyPress & { isComposing?: boolean }): boolean {
  if (press.isComposing) return false;
  if (press.key === "Enter") return true;
  return (press.key === "s" || press.key === "S") && (press.ctrlKey || press.metaKey);
}

// Code keys: a clip type's own key tags a clip of that type, Ctrl+Z (Cmd+Z) takes back the
// newest clip so tagged. They are tried after the fixed keys above, which they can never be.

export interface CodeKeyPress extends KeyPress {
  altKey?: boolean;
  // Set on the presses a held key repeats.
  repeat?: boolean;
}

// A focused element, and whether it sits in a form or a dialog.
export interface CodeFocus extends FocusedElement {
  closest?(selector: string): unknown;
}

export type CodeKeyDecision =
  | { action: "code"; hotkey: string; preventDefault: true }
  | { action: "undo-code"; preventDefault: true }
  // A held code key: its repeats do nothing, not even scroll or type.
  | { action: null; preventDefault: boolean };

const NO_CODE: CodeKeyDecision = { action: null, preventDefault: false };

// Code keys do nothing while the focus is in a text field, a drop-down list, a form or a
// dialog: there the key belongs to what is being filled in.
function takesCodeKeys(focused: CodeFocus | null | undefined): boolean {
  if (!focused) return true;
  if (isTextEntry(focused) || focused.tagName.toUpperCase() === "SELECT") return false;
  // .an-edit is the clip card's edit form.
  return !focused.closest?.("form, [role='dialog'], .an-edit");
}

export function routeCodeKey(
  press: CodeKeyPress,
  focused: CodeFocus | null | undefined,
  codeKeys: ReadonlySet<string>,
): CodeKeyDecision {
  if (!takesCodeKeys(focused)) return NO_CODE;
  const key = press.key.toLowerCase();
  if (press.ctrlKey || press.metaKey) {
    return key === "z" && !press.altKey ? { action: "undo-code", preventDefault: true } : NO_CODE;
  }
  if (press.altKey || key.length !== 1 || !codeKeys.has(key)) return NO_CODE;
  if (press.repeat) return { action: null, preventDefault: true };
  return { action: "code", hotkey: key, preventDefault: true };
}
