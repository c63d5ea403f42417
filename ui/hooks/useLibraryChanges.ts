// Another analyst's change to the team library: the page reads again what it shows. Changes
// come in bursts (a clip and its labels, a playlist's items), so the page reads once, a short
// moment after the last change of a burst, and at most that moment late for a steady stream.
import { useEffect, useRef } from "react";
import { onTeamLibrary } from "../data/database";
import { type LibraryChangedEvent, onLibraryChanged } from "../native/commands";

export const CHANGE_PAUSE_MS = 150;
// A steady stream of changes still reads at least this often.
export const CHANGE_LONGEST_WAIT_MS = 600;

// Calls `reload` with the tables changed since the last call, a pause after the last change
// to one of `tables`.
export function changeGatherer(
  tables: readonly string[],
  reload: (changed: ReadonlySet<string>) => void,
  // Called as plain functions: a browser refuses its setTimeout called as another object's
  // method.
  timers: {
    set: (run: () => void, ms: number) => ReturnType<typeof setTimeout>;
    clear: (timer: ReturnType<typeof setTimeout>) => void;
    now: () => number;
  } = {
    set: (run, ms) => setTimeout(run, ms),
    clear: (timer) => clearTimeout(timer),
    now: () => Date.now(),
  },
) {
  let changed = new Set<string>();
  let timer: ReturnType<typeof setTimeout> | null = null;
  let first = 0;
  const fire = () => {
    timer = null;
    const gathered = changed;
    changed = new Set();
    reload(gathered);
  };
  return {
    heard(event: LibraryChangedEvent) {
      if (!tables.includes(event?.table)) return;
      if (changed.size === 0) first = timers.now();
      changed.add(event.table);
      if (timer !== null) timers.clear(timer);
      const waited = timers.now() - first;
      timer = timers.set(
        fire,
        Math.max(0, Math.min(CHANGE_PAUSE_MS, CHANGE_LONGEST_WAIT_MS - waited)),
      );
    },
    stop() {
      if (timer !== null) timers.clear(timer);
      timer = null;
    },
  };
}

export function useLibraryChanges(
  tables: readonly string[],
  reload: (changed: ReadonlySet<string>) => void,
): void {
  const latest = useRef(reload);
  latest.current = reload;
  const key = tables.join(",");
  useEffect(() => {
    const gatherer = changeGatherer(key.split(","), (changed) => latest.current(changed));
    const stopListening = onTeamLibrary(() => onLibraryChanged((event) => gatherer.heard(event)));
    return () => {
      stopListening();
      gatherer.stop();
    };
  }, [key]);
}
