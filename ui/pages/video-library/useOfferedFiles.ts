// The video library's side of "Open with Tivra": takes the files the core holds for the page
// and offers them one at a time through the page's add dialog.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";
import {
  fileExists,
  onFilesOffered,
  takeOfferedFiles as takeFromCore,
} from "../../native/commands";
import { messageBox } from "../../widgets/dialogs";
import { joinWaiting, offeredFileProblem } from "./offeredFiles";

// The files taken from the core and not yet offered. Kept outside the page, so that a file
// taken just before the page was left is still offered when it is entered again.
let waiting: string[] = [];
const watchers = new Set<() => void>();

function setWaiting(next: string[]) {
  waiting = next;
  for (const watcher of watchers) watcher();
}

function watch(watcher: () => void) {
  watchers.add(watcher);
  return () => {
    watchers.delete(watcher);
  };
}

// Takes what the core holds (and empties its list).
export async function takeOfferedFiles(): Promise<void> {
  try {
    setWaiting(joinWaiting(waiting, await takeFromCore()));
  } catch (error) {
    console.error("Error taking offered files:", error);
  }
}

async function problemOf(path: string, extensions: readonly string[]): Promise<string | null> {
  let exists = false;
  try {
    exists = await fileExists(path);
  } catch (error) {
    console.error("Error checking offered file:", error);
  }
  return offeredFileProblem(path, exists, extensions);
}

// Whenever the add dialog is closed (`dialogOpen` false) and a file waits, checks it as the
// file chooser would (an existing file with one of `extensions`) and hands it to `offer`,
// which opens the dialog for it; a file that cannot be added is told in the message box and
// dropped. `current` is the file being offered; `finish()` drops it once its dialog closed,
// whether it was added or not.
export function useOfferedFiles(
  dialogOpen: boolean,
  extensions: readonly string[],
  offer: (path: string) => void,
): { current: string | null; finish: () => void } {
  const next = useSyncExternalStore(watch, () => waiting[0] ?? null);
  const [current, setCurrent] = useState<string | null>(null);
  const latest = useRef({ offer, extensions });
  latest.current = { offer, extensions };

  // What waits now, and what a later start hands over while the page is shown.
  useEffect(() => {
    let unlisten = () => {};
    try {
      unlisten = onFilesOffered(() => takeOfferedFiles());
    } catch (error) {
      console.error("Error listening for offered files:", error);
    }
    takeOfferedFiles();
    return unlisten;
  }, []);

  useEffect(() => {
    if (next === null || dialogOpen || current !== null) return;
    let stale = false;
    problemOf(next, latest.current.extensions).then((problem) => {
      if (stale) return;
      if (problem) {
        setWaiting(waiting.filter((path) => path !== next));
        messageBox(problem);
        return;
      }
      setCurrent(next);
      latest.current.offer(next);
    });
    return () => {
      stale = true;
    };
  }, [next, dialogOpen, current]);

  const finish = useCallback(() => {
    if (current === null) return;
    setWaiting(waiting.filter((path) => path !== current));
    setCurrent(null);
  }, [current]);

  return { current, finish };
}
