import { describe, expect, it } from "vitest";
import { durationOf } from "./element";

describe("durationOf", () => {
  it.each([
    [null, 0],
    [{ duration: Number.NaN }, 0],
    [{ duration: Number.POSITIVE_INFINITY }, 0],
    [{ duration: 0 }, 0],
    [{ duration: 40.04 }, 40.04],
  ])("%j reads %d", (video, seconds) => {
    expect(durationOf(video)).toBe(seconds);
  });
});
