// The page's keyboard shortcuts, listened to in the whole window from the moment the page
// opens (also while it still loads).
import { type KeyboardEvent as ReactKeyboardEvent, type RefObject, useEffect } from "react";
import { type KeyAction, routeKey } from "./keyRouting";

export interface ShortcutTarget {
  isEditing(): boolean;
  run(action: KeyAction): void;
}

export function useShortcuts(target: RefObject<ShortcutTarget>): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const focused = document.activeElement;
      const decision = routeKey(event, focused, target.current.isEditing());
      if (decision.preventDefault) event.preventDefault();
      if (decision.leaveField && focused instanceof HTMLElement) focused.blur();
      if (decision.action) target.current.run(decision.action);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [target]);
}

// The page's own text fields keep every key press to themselves (the window never sees it);
// Escape only gives up the focus.
export function keepKeys(event: ReactKeyboardEvent<HTMLElement>): void {
  event.stopPropagation();
  if (event.key === "Escape") event.currentTarget.blur();
}
