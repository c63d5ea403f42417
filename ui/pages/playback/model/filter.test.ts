import { describe, expect, it } from "vitest";
import { filterLabel, toggleType } from "./filter";

describe("filterLabel", () => {
  it.each([
    [3, 3, "All Clip Types"],
    [0, 3, "None selected"],
    [2, 3, "2 selected"],
    [1, 3, "1 selected"],
    // No clip type could be read: nothing out of nothing still reads as all.
    [0, 0, "All Clip Types"],
  ])("%i of %i types → %s", (selected, types, label) => {
    expect(filterLabel(selected, types)).toBe(label);
  });
});

describe("toggleType", () => {
  it("removes a selected type and adds another at the end", () => {
    expect(toggleType([1, 2, 3], 2)).toEqual([1, 3]);
    expect(toggleType([3, 1], 2)).toEqual([3, 1, 2]);
  });
});
