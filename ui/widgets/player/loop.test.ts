import { describe, expect, it } from "vitest";
import { loopEntry, loopsBack, markedStretch } from "./loop";

describe("the marked loop", () => {
  it("needs both marks with the END after the START", () => {
    expect(markedStretch(null, 5)).toBeNull();
    expect(markedStretch(2, null)).toBeNull();
    expect(markedStretch(5, 5)).toBeNull();
    expect(markedStretch(6, 5)).toBeNull();
    expect(markedStretch(0, 5)).toEqual({ start: 0, end: 5 });
  });

  it("goes back at the END mark and enters at the START mark from outside", () => {
    const stretch = { start: 2, end: 5 };
    expect(loopsBack(4.99, stretch)).toBe(false);
    expect(loopsBack(5, stretch)).toBe(true);
    expect(loopEntry(1, stretch)).toBe(2);
    expect(loopEntry(3, stretch)).toBeNull();
    expect(loopEntry(7, stretch)).toBe(2);
  });
});
