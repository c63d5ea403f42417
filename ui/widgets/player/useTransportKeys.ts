// The transport's keys in the whole window, for pages whose only shortcuts are the
// transport's. Nothing acts while the focus is in a text field or a dialog is open.
import { useEffect } from "react";
import type { Player } from "./Player";
import { isTextEntry, routeTransportKey } from "./transportKeys";

export function useTransportKeys(player: Player): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      const focused = document.activeElement;
      if (isTextEntry(focused)) return;
      if (focused instanceof Element && focused.closest("[role='dialog']")) return;
      if (document.querySelector("[role='dialog']")) return;
      const action = routeTransportKey(event);
      if (!action) return;
      event.preventDefault();
      player.run(action);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [player]);
}
