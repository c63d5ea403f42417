import { describe, expect, it } from "vitest";
import { defaultColor, PALETTE, readColor, textColorOn } from "./palette";

describe("palette", () => {
  it("has at least 12 different colours, none the play head's amber", () => {
    const values = PALETTE.map((color) => color.value);
    expect(values.length).toBeGreaterThanOrEqual(12);
    expect(new Set(values).size).toBe(values.length);
    expect(new Set(PALETTE.map((color) => color.name)).size).toBe(values.length);
    expect(values).not.toContain("#F59E0B");
  });

  it("colours the types by place and starts again after the last colour", () => {
    expect(defaultColor(0)).toBe(PALETTE[0].value);
    expect(defaultColor(1)).toBe(PALETTE[1].value);
    expect(defaultColor(PALETTE.length)).toBe(PALETTE[0].value);
    expect(defaultColor(PALETTE.length + 2)).toBe(PALETTE[2].value);
  });

  it.each([
    ["#3b82f6", "#3B82F6"],
    [" #EF4444 ", "#EF4444"],
    ["red", null],
    ["#FFF", null],
    ["url(x)", null],
    [null, null],
  ])("reads %j as %j", (stored, read) => {
    expect(readColor(stored)).toBe(read);
  });
});

describe("textColorOn", () => {
  it.each([
    ["#F8FAFC", "#0F172A"],
    ["#EAB308", "#0F172A"],
    ["#22C55E", "#0F172A"],
    ["#1E3A8A", "#FFFFFF"],
    ["#B45309", "#FFFFFF"],
    ["#000000", "#FFFFFF"],
  ])("text on %s is %s", (background, text) => {
    expect(textColorOn(background)).toBe(text);
  });
});
