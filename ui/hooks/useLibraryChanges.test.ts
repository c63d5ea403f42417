import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CHANGE_LONGEST_WAIT_MS, CHANGE_PAUSE_MS, changeGatherer } from "./useLibraryChanges";

describe("changes heard from the team library", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("reads once after a burst, only for the page's tables, and at least every longest wait", () => {
    const reads: string[][] = [];
    const g = changeGatherer(["clips", "clip_labels"], (changed) => reads.push([...changed]));
    g.heard({ table: "clips", op: "insert", id: "c1" });
    g.heard({ table: "clip_labels", op: "insert", id: "c1" });
    g.heard({ table: "projects", op: "update", id: "p1" });
    vi.advanceTimersByTime(CHANGE_PAUSE_MS - 1);
    expect(reads).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(reads).toEqual([["clips", "clip_labels"]]);

    g.heard({ table: "projects", op: "update", id: "p1" });
    vi.advanceTimersByTime(CHANGE_LONGEST_WAIT_MS * 2);
    expect(reads).toHaveLength(1);

    // A steady stream: a change every 100 ms still reads within the longest wait.
    for (let t = 0; t < CHANGE_LONGEST_WAIT_MS; t += 100) {
      g.heard({ table: "clips", op: "update", id: "c1" });
      vi.advanceTimersByTime(100);
    }
    expect(reads).toHaveLength(2);
    g.heard({ table: "clips", op: "delete", id: "c1" });
    g.stop();
    vi.advanceTimersByTime(CHANGE_LONGEST_WAIT_MS);
    expect(reads).toHaveLength(2);
  });
});
