// Fast-seek copies as the page knows them: the core makes, for a video whose picture is larger
// than the copy's, a smaller copy built for seeking (a key frame every half second) with the
// original's frames at the original's times; players show it once it is ready. This store
// keeps the last word of the core on each video's copy (its answers and its "seek_copy"
// events) so that every card and player of the page shows the same.
import { useSyncExternalStore } from "react";
import {
  cancelSeekCopy,
  clearSeekCopies,
  getSeekCopy,
  onSeekCopy,
  requestSeekCopy,
  type SeekCopyState,
} from "../../native/commands";

export type { SeekCopyState };

// The shorter side of a copy's picture; a video no larger than that plays as it is.
export const SEEK_COPY_LINES = 540;

// Whether a video of this picture is worth a copy: only one larger than the copy would be. (A
// 540-line picture has a quarter of the pixels of a 1080-line one and decodes that much
// faster, so seeking in it is quick already.)
export function wantsSeekCopy(
  picture: { width: number | null; height: number | null } | null | undefined,
): boolean {
  if (!picture?.width || !picture.height) return false;
  return Math.min(picture.width, picture.height) > SEEK_COPY_LINES;
}

// What a card or the transport says of a copy, or null when there is nothing to say.
export function seekCopyText(state: SeekCopyState | null | undefined): string | null {
  switch (state?.state) {
    case "waiting":
      return "Preparing fast seeking…";
    case "making":
      return `Preparing fast seeking… ${Math.floor((state.fraction ?? 0) * 100)} %`;
    case "failed":
      return `Fast seeking is not available: ${state.error ?? "the copy could not be made."}`;
    case "cancelled":
      return "Fast seeking cancelled";
    default:
      return null;
  }
}

// Whether the copy is on its way (and can be cancelled).
export const seekCopyUnderWay = (state: SeekCopyState | null | undefined): boolean =>
  state?.state === "waiting" || state?.state === "making";

// The core's side, replaceable in tests.
export interface SeekCopyCore {
  get(path: string): Promise<SeekCopyState>;
  request(path: string, again: boolean): Promise<SeekCopyState>;
  cancel(path: string): Promise<boolean>;
  clear(): Promise<{ freedBytes: number }>;
  listen(handler: (state: SeekCopyState) => void): () => void;
}

export const bridgeSeekCopyCore: SeekCopyCore = {
  get: (path) => getSeekCopy(path),
  request: (path, again) => requestSeekCopy(path, again),
  cancel: (path) => cancelSeekCopy(path),
  clear: () => clearSeekCopies(),
  listen: (handler) => onSeekCopy(handler),
};

export class SeekCopies {
  private readonly states = new Map<string, SeekCopyState>();
  // Events heard per video: an answer sent before a later event is older than it.
  private readonly heard = new Map<string, number>();
  private readonly listeners = new Set<() => void>();
  private stopListening: (() => void) | null = null;

  constructor(private readonly core: SeekCopyCore = bridgeSeekCopyCore) {}

  // Hears the core's events from the first use on.
  private listen(): void {
    if (this.stopListening) return;
    try {
      this.stopListening = this.core.listen((state) => {
        this.heard.set(state.path, (this.heard.get(state.path) ?? 0) + 1);
        this.take(state);
      });
    } catch (error) {
      // No core to hear (a page outside the application): the answers alone are kept.
      this.stopListening = () => {};
      console.error("Fast-seek copy events cannot be heard:", error);
    }
  }

  private take(state: SeekCopyState): void {
    const old = this.states.get(state.path);
    if (
      old &&
      old.state === state.state &&
      old.fraction === state.fraction &&
      old.url === state.url &&
      old.error === state.error
    ) {
      return;
    }
    this.states.set(state.path, state);
    for (const listener of this.listeners) listener();
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listen();
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  // The last word on the copy of `path`; undefined before any.
  state(path: string): SeekCopyState | undefined {
    return this.states.get(path);
  }

  // Takes the core's answer unless an event on the same copy came after it was asked.
  private async answer(path: string, asking: () => Promise<SeekCopyState>, label: string) {
    this.listen();
    const before = this.heard.get(path) ?? 0;
    try {
      const state = await asking();
      if ((this.heard.get(path) ?? 0) === before) this.take(state);
    } catch (error) {
      console.error(label, error);
    }
    return this.states.get(path);
  }

  // Asks how the copy stands, starting nothing.
  look(path: string): Promise<SeekCopyState | undefined> {
    return this.answer(path, () => this.core.get(path), "Fast-seek copy state error:");
  }

  // Asks for the copy: the core makes it when there is none (after a failure or a cancel only
  // when asked `again`).
  ask(path: string, again = false): Promise<SeekCopyState | undefined> {
    return this.answer(path, () => this.core.request(path, again), "Fast-seek copy request error:");
  }

  async cancel(path: string): Promise<void> {
    try {
      await this.core.cancel(path);
    } catch (error) {
      console.error("Fast-seek copy cancel error:", error);
    }
  }

  // Removes every copy; answers the bytes freed.
  async clear(): Promise<number> {
    const { freedBytes } = await this.core.clear();
    return freedBytes;
  }
}

// The page's one store.
export const seekCopies = new SeekCopies();

// The last word on the copy of `path` (undefined before any), redrawn when it changes.
export function useSeekCopy(
  path: string | null | undefined,
  store: SeekCopies = seekCopies,
): SeekCopyState | undefined {
  return useSyncExternalStore(store.subscribe, () => (path ? store.state(path) : undefined));
}
