import { describe, expect, it } from "vitest";
import { firstReach } from "./drawingPlayback";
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

describe("firstReach", () => {
  it.each([
    ["a clip named a few frames after it began counts from its start", 10.2, 9.999],
    ["at its start", 10, 9.999],
    ["a clip named far into it counts from the time", 13, 12.999],
    ["before the clip", 9, 8.999],
  ])("%s", (_, now, from) => {
    expect(firstReach(clip, now)).toBeCloseTo(from, 6);
    // Playing on from there reaches a drawing at the clip's first frame.
    if (now - clip.start < 0.75 && now >= clip.start) {
      expect(reached([at("first", 10)], clip, firstReach(clip, now), now + 0.04)?.id).toBe("first");
    }
  });
});
