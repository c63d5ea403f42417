import { describe, expect, it } from "vitest";
import { keepUnchangedClips } from "./stableClips";

describe("keepUnchangedClips", () => {
  it("keeps the held object of every unchanged clip and takes the read one of the others", () => {
    const a = { id: "a", start: 1, end: 2, note: "" };
    const b = { id: "b", start: 3, end: 4, note: "x" };
    const next = [{ id: "n", start: 0, end: 1, note: "" }, { ...a }, { ...b, note: "y" }];
    const result = keepUnchangedClips([a, b], next);
    expect(result[0]).toBe(next[0]);
    expect(result[1]).toBe(a);
    expect(result[2]).toBe(next[2]);
    expect(result).toEqual(next);
  });

  it("sees a field that only one of the two has", () => {
    const held = { id: "a", start: 1 } as { id: string; start: number; end?: number };
    const read = { id: "a", start: 1, end: 2 };
    expect(keepUnchangedClips([held], [read])[0]).toBe(read);
  });
});
