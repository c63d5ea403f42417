import { describe, expect, it } from "vitest";
import { readNumber } from "./numbers";

describe("readNumber", () => {
  it.each([
    ["", 0],
    ["   ", 0],
    ["\t\n ", 0],
    ["5", 5],
    ["  7  ", 7],
    ["-3", -3],
    ["+2", 2],
    ["1.5", 1.5],
    [".5", 0.5],
    ["5.", 5],
    ["-0.25", -0.25],
    ["1e3", 1000],
    ["0x10", 16],
    ["0b101", 5],
    ["007", 7],
  ])("%j reads as %d", (text, value) => {
    expect(readNumber(text)).toBe(value);
  });

  it.each(["abc", "1,5", "5px", "1 2", "--1", "-0x10", "١٢", "Infinity", "-Infinity", "1e999"])(
    "%j is no number",
    (text) => {
      expect(readNumber(text)).toBeNull();
    },
  );

  it("reads a missing text as an empty one", () => {
    expect(readNumber(null)).toBe(0);
    expect(readNumber(undefined)).toBe(0);
  });
});
