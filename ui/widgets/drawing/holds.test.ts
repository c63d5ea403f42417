import { describe, expect, it } from "vitest";
import { heldLength, liveDrawings, reached } from "./holds";
import type { Drawing } from "./shapes";

const at = (id: string, time: number, hold = 3): Drawing => ({
  id,
  clipId: "c",
  at: time,
  hold,
  shapes: [],
});
const clip = { start: 10, end: 20 };
const drawings = [at("a", 12), at("b", 12.5, 1.5), at("z", 15, 0), at("out", 25)];

describe("holds", () => {
  it.each([
    ["a frame that reaches the time", 11.98, 12.01, "a"],
    ["a frame exactly at the time", 11.98, 12, "a"],
    ["the next frame after a hold", 12, 12.03, null],
    ["one frame past two times reaches the first", 11.9, 12.6, "a"],
    ["a seek past the time", 11, 13, null],
    ["going back", 13, 12, null],
    ["a time outside the clip", 24.99, 25.01, null],
    ["a hold of 0 never stops the player", 14.99, 15.02, null],
  ])("%s", (_, last, now, id) => {
    expect(reached(drawings, clip, last, now)?.id ?? null).toBe(id);
  });

  it("shows a hold of 0 from its time to the clip's end", () => {
    expect(liveDrawings(drawings, clip, 14.9)).toEqual([]);
    expect(liveDrawings(drawings, clip, 15).map((d) => d.id)).toEqual(["z"]);
    expect(liveDrawings(drawings, clip, 20).map((d) => d.id)).toEqual(["z"]);
  });

  it("a clip's export length is its length and the holds of its drawings inside it", () => {
    expect(heldLength(drawings, clip)).toBe(10 + 3 + 1.5);
    expect(heldLength([], clip)).toBe(10);
    expect(heldLength(drawings, { start: 20, end: 20 })).toBe(0);
  });
});
