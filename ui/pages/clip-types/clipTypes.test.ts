import { describe, expect, it } from "vitest";
import { readClipType } from "./clipTypes";

describe("readClipType", () => {
  it.each([
    { name: " Goal ", sort: "", read: { name: "Goal", sortOrder: 0 } },
    { name: "Foul", sort: " -2.5 ", read: { name: "Foul", sortOrder: -2.5 } },
    { name: "Corner", sort: "3", read: { name: "Corner", sortOrder: 3 } },
    { name: "Corner", sort: "abc", read: { refusal: "Sort order must be a number." } },
    { name: "  ", sort: "1", read: { refusal: "Clip name is required." } },
    // Both wrong: the name is told first.
    { name: "", sort: "abc", read: { refusal: "Clip name is required." } },
  ])("$name with sort order $sort", ({ name, sort, read }) => {
    expect(readClipType(name, sort)).toEqual(read);
  });

  it("refuses a number field's unreadable text that the field reports as empty", () => {
    expect(readClipType("Goal", "", true)).toEqual({ refusal: "Sort order must be a number." });
    expect(readClipType(" ", "", true)).toEqual({ refusal: "Clip name is required." });
  });
});
