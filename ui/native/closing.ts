// Work a page must finish before the window goes, such as a clip still to be stored. When
// asked to close, the desktop window calls window.__TIVRA_CLOSING__() and closes once the
// promise it answers has settled (or after a few seconds). A document that goes away by
// itself (a reload, a closed browser tab) starts the same work, which then may or may not
// arrive: nothing waits for it.

declare global {
  interface Window {
    __TIVRA_CLOSING__?: () => Promise<void>;
  }
}

export type Finish = () => Promise<unknown>;

const finishing = new Set<Finish>();

// Runs every finish at once; settles when all have, whether they succeeded or not.
export async function finishAll(): Promise<void> {
  await Promise.allSettled([...finishing].map(async (finish) => finish()));
}

let installed = false;

// `finish` runs when the window closes, until the answered function is called.
export function beforeWindowCloses(finish: Finish): () => void {
  if (!installed) {
    installed = true;
    window.__TIVRA_CLOSING__ = finishAll;
    window.addEventListener("pagehide", () => {
      void finishAll();
    });
  }
  finishing.add(finish);
  return () => {
    finishing.delete(finish);
  };
}
