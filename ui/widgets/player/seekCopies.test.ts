import { describe, expect, it } from "vitest";
import {
  SeekCopies,
  type SeekCopyCore,
  type SeekCopyState,
  seekCopyText,
  wantsSeekCopy,
} from "./seekCopies";

const state = (over: Partial<SeekCopyState>): SeekCopyState => ({
  path: "/m/a.mp4",
  state: "none",
  fraction: null,
  url: null,
  error: null,
  ...over,
});

describe("seek copies", () => {
  it("wants a copy only of a picture larger than the copy's 540 lines", () => {
    const cases: [number | null, number | null, boolean][] = [
      [1920, 1080, true],
      [1080, 1920, true],
      [1024, 576, true],
      [960, 540, false],
      [640, 360, false],
      [null, 1080, false],
    ];
    for (const [width, height, wanted] of cases) {
      expect(wantsSeekCopy({ width, height }), `${width}x${height}`).toBe(wanted);
    }
    expect(wantsSeekCopy(null)).toBe(false);
  });

  it("says how the copy stands", () => {
    expect(seekCopyText(state({ state: "making", fraction: 0.426 }))).toBe(
      "Preparing fast seeking… 42 %",
    );
    expect(seekCopyText(state({ state: "waiting" }))).toBe("Preparing fast seeking…");
    expect(seekCopyText(state({ state: "failed", error: "No room." }))).toBe(
      "Fast seeking is not available: No room.",
    );
    expect(seekCopyText(state({ state: "ready", url: "u" }))).toBeNull();
    expect(seekCopyText(undefined)).toBeNull();
  });

  it("keeps an event over an answer that was sent before it", async () => {
    let hear: (s: SeekCopyState) => void = () => {};
    let answer: (s: SeekCopyState) => void = () => {};
    const core: SeekCopyCore = {
      get: async (path) => state({ path }),
      request: () => new Promise((resolve) => (answer = resolve)),
      cancel: async () => true,
      clear: async () => ({ freedBytes: 0 }),
      listen: (handler) => {
        hear = handler;
        return () => {};
      },
    };
    const store = new SeekCopies(core);
    const asked = store.ask("/m/a.mp4");
    hear(state({ state: "ready", url: "url:copy" }));
    answer(state({ state: "waiting" }));
    await asked;
    expect(store.state("/m/a.mp4")?.state).toBe("ready");
  });
});
