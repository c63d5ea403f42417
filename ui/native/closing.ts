// Work a page must finish before the window goes, such as a clip still to be stored, and
// questions to ask first, such as whether to stop the running exports. When asked to close,
// the desktop window calls window.__TIVRA_CLOSING__(mayKeepOpen): with `mayKeepOpen` (the
// user's close button) a keeper may answer "keep-open" at once, and the window stays; it
// then asks its question and, when the user agrees, closes the window itself with
// closeWindowForGood. Otherwise the window closes once the promise has settled (or after a
// few seconds). A document that goes away by itself (a reload, a closed browser tab) starts
// the same work, which then may or may not arrive: nothing waits for it.

export type ClosingAnswer = "keep-open" | undefined;

declare global {
  interface Window {
    __TIVRA_CLOSING__?: (mayKeepOpen?: boolean) => Promise<ClosingAnswer>;
  }
}

export type Finish = () => Promise<unknown>;
// Answers true when the window must stay open for now; it then asks the user on its own.
export type Keeper = () => boolean;

const finishing = new Set<Finish>();
const keepers = new Set<Keeper>();

// Runs every finish at once; settles when all have, whether they succeeded or not.
export async function finishAll(): Promise<void> {
  await Promise.allSettled([...finishing].map(async (finish) => finish()));
}

async function closing(mayKeepOpen = true): Promise<ClosingAnswer> {
  if (mayKeepOpen && [...keepers].some((keep) => keep())) return "keep-open";
  await finishAll();
  return undefined;
}

let installed = false;

function install(): void {
  if (installed) return;
  installed = true;
  window.__TIVRA_CLOSING__ = closing;
  window.addEventListener("pagehide", () => {
    void finishAll();
  });
}

// `finish` runs when the window closes, until the answered function is called.
export function beforeWindowCloses(finish: Finish): () => void {
  install();
  finishing.add(finish);
  return () => {
    finishing.delete(finish);
  };
}

// `keeper` is asked first when the user closes the window, until the answered function is
// called.
export function keepWindowOpenWhen(keeper: Keeper): () => void {
  install();
  keepers.add(keeper);
  return () => {
    keepers.delete(keeper);
  };
}

// Finishes the pages' work, then has the window closed by `close` without asking again.
export async function closeWindowForGood(close: () => Promise<unknown>): Promise<void> {
  await finishAll();
  await close();
}
