import { describe, expect, it } from "vitest";
import { modeText, readClipType, readCodeTexts } from "./clipTypeInputs";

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

describe("readCodeTexts", () => {
  const others = [{ name: "Attack", key: "a" }];
  const texts = { key: "", mode: "window" as const, lead: "5", lag: "8", color: "" };

  it.each([
    [{}, { hotkey: null, mode: "window", lead: 5, lag: 8, color: null }],
    [
      { key: " B ", mode: "toggle" as const, lead: "0", lag: "600", color: "#ef4444" },
      { hotkey: "b", mode: "toggle", lead: 0, lag: 600, color: "#EF4444" },
    ],
    [{ lead: " 2.5 " }, { hotkey: null, mode: "window", lead: 2.5, lag: 8, color: null }],
  ])("reads %j", (typed, settings) => {
    expect(readCodeTexts({ ...texts, ...typed }, others)).toEqual({ settings });
  });

  it.each([
    [{ key: "A" }, 'The key A is already taken by "Attack".'],
    [{ key: "s" }, "The key S is already used by the player or tagging shortcuts."],
    [{ key: "ab" }, "A key must be one letter or digit."],
    [{ lead: "abc" }, "Lead must be a number of seconds from 0 to 600."],
    [{ lead: "" }, "Lead must be a number of seconds from 0 to 600."],
    [{ lead: "-1" }, "Lead must be a number of seconds from 0 to 600."],
    [{ lag: "600.5" }, "Lag must be a number of seconds from 0 to 600."],
    [{ lag: "Infinity" }, "Lag must be a number of seconds from 0 to 600."],
    // The key is told first, then lead, then lag.
    [{ key: "A", lead: "x", lag: "x" }, 'The key A is already taken by "Attack".'],
    [{ lead: "x", lag: "x" }, "Lead must be a number of seconds from 0 to 600."],
  ])("refuses %j", (typed, refusal) => {
    expect(readCodeTexts({ ...texts, ...typed }, others)).toEqual({ refusal });
  });
});

describe("modeText", () => {
  it.each([
    [{ mode: "window", lead: 5, lag: 5 }, "5 s before · 5 s after"],
    [{ mode: "window", lead: 0, lag: 2.5 }, "0 s before · 2.5 s after"],
    [{ mode: "toggle", lead: 5, lag: 8 }, "Start / stop"],
  ] as const)("%j reads %j", (code, text) => {
    expect(modeText(code)).toBe(text);
  });
});
