// Which item of a list holds the keyboard focus, by the id its element carries in `attribute`
// (the focus may sit on a button inside it), so a virtual list keeps that item drawn while it
// is scrolled away.
import { type FocusEvent, useState } from "react";

export function useFocusedItem(attribute: string) {
  const [focusedId, setFocusedId] = useState<string | null>(null);
  const onFocus = (event: FocusEvent<HTMLElement>) => {
    const item = (event.target as Element).closest(`[${attribute}]`);
    setFocusedId(item?.getAttribute(attribute) ?? null);
  };
  const onBlur = (event: FocusEvent<HTMLElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocusedId(null);
  };
  return { focusedId, onFocus, onBlur };
}
