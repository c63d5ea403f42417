// How the team library's server is doing, as the page frame's banner shows it: whether the
// connection is lost (the core says so, or a call failed for want of it), and the writes that
// failed, each kept until it is retried with success or dismissed, so that no change is lost
// without a word.
import { errorText } from "../native/commands";

// The banner's texts.
export const LOST_TEXT = "The team library's server cannot be reached.";
export const failedWritesText = (count: number) =>
  count === 1
    ? "1 change could not be saved on the server."
    : `${count} changes could not be saved on the server.`;

export interface FailedWrite {
  id: number;
  error: string;
  retry: () => Promise<unknown>;
}

export interface LibraryStatus {
  // Why the server cannot be reached; null while it can.
  lost: string | null;
  failedWrites: readonly FailedWrite[];
}

// The texts of failures that mean the server was not reached (libpq's and the core's), as
// against a statement the server refused.
const CONNECTION_FAILURE =
  /connect|connection|server closed|terminat|timed? ?out|could not (send|receive)|no route|refused|unreachable|shutdown|not reachable|broken pipe|reset by peer/i;

export const isConnectionFailure = (error: unknown): boolean =>
  CONNECTION_FAILURE.test(errorText(error));

export function libraryStatusStore() {
  let status: LibraryStatus = { lost: null, failedWrites: [] };
  let nextId = 1;
  const listeners = new Set<() => void>();
  const set = (next: LibraryStatus) => {
    status = next;
    for (const listener of listeners) listener();
  };
  const store = {
    get: (): LibraryStatus => status,
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    lost(message: string) {
      if (status.lost !== message) set({ ...status, lost: message });
    },
    restored() {
      if (status.lost !== null) set({ ...status, lost: null });
    },
    writeFailed(error: unknown, retry: () => Promise<unknown>) {
      const write = { id: nextId++, error: errorText(error), retry };
      set({ ...status, failedWrites: [...status.failedWrites, write] });
    },
    // Runs the failed writes again, in the order they failed; those that fail again stay.
    async retryAll(): Promise<void> {
      for (const write of status.failedWrites) {
        try {
          await write.retry();
          set({ ...status, failedWrites: status.failedWrites.filter((w) => w.id !== write.id) });
        } catch (error) {
          set({
            ...status,
            failedWrites: status.failedWrites.map((w) =>
              w.id === write.id ? { ...w, error: errorText(error) } : w,
            ),
          });
          return;
        }
      }
    },
    dismiss() {
      set({ ...status, failedWrites: [] });
    },
  };
  return store;
}

export type LibraryStatusStore = ReturnType<typeof libraryStatusStore>;

export const libraryStatus = libraryStatusStore();

// A statement that changes rows (not a read, not the tables' own statements).
export const isWrite = (query: string): boolean =>
  !/^\s*(SELECT|CREATE|ALTER|DO|PRAGMA)\b/i.test(query);
