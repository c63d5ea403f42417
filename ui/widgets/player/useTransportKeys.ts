// The transport's keys in the whole window, for pages whose only shortcuts are the
// transport's. Nothing acts while the focus is in a text field or a dialog is open.
import { type RefObject, useEffect } from "react";
import { isTextEntry, routeTransportKey } from "./transportKeys";
import type { Transport } from "./useTransport";

export function useTransportKeys(transport: RefObject<Transport | null>): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const target = transport.current;
      if (!target || event.defaultPrevented) return;
      const focused = document.activeElement;
      if (isTextEntry(focused)) return;
      if (focused instanceof Element && focused.closest("[role='dialog']")) return;
      if (document.querySelector("[role='dialog']")) return;
      const action = routeTransportKey(event);
      if (!action) return;
      event.preventDefault();
      target.run(action);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [transport]);
}
