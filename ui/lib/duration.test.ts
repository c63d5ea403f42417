import { describe, expect, it } from "vitest";
import { durationText } from "./duration";

describe("durationText", () => {
  it.each([
    [0, "0 sec"],
    [0.4, "0 sec"],
    [45, "45 sec"],
    [59.99, "59 sec"],
    [60, "1 min 0 sec"],
    [125, "2 min 5 sec"],
    // Two clips of 30.5 s and 40.7 s: seconds are cut, not rounded.
    [30.5 + 40.7, "1 min 11 sec"],
    // No hour unit.
    [3725, "62 min 5 sec"],
  ])("%j seconds read %j", (seconds, text) => {
    expect(durationText(seconds)).toBe(text);
  });
});
