// Closing the window while exports run or wait: the user is asked first. No keeps the window
// and the exports; Yes stops them all and then closes the window.
import type { Keeper } from "../native/closing";

export function stopExportsQuestion(count: number): string {
  return count === 1
    ? "1 export is running. Stop it and quit?"
    : `${count} exports are running. Stop them and quit?`;
}

export interface QuitDeps {
  // True when the user answers Yes.
  ask: (message: string) => Promise<boolean>;
  // Closes the window for good, without asking again.
  close: () => Promise<unknown>;
  log: (label: string, error: unknown) => void;
}

export interface StoppableExports {
  jobs: () => readonly unknown[];
  stopAll: () => Promise<void>;
}

// Keeps the window open while exports are in line, and asks (once at a time) whether to stop
// them and quit.
export function askBeforeQuitting(exports: StoppableExports, deps: QuitDeps): Keeper {
  let asking = false;
  return () => {
    const count = exports.jobs().length;
    if (count === 0) return false;
    if (asking) return true;
    asking = true;
    void (async () => {
      try {
        if (await deps.ask(stopExportsQuestion(count))) {
          await exports.stopAll();
          await deps.close();
        }
      } catch (error) {
        deps.log("Close error:", error);
      } finally {
        asking = false;
      }
    })();
    return true;
  };
}
