import { describe, expect, it } from "vitest";
import type { TypeCode } from "../../../data/clipTypeCodes";
import { codeKeyMap, placeClip, storedNotice, toggleStretch, windowStretch } from "./codeRules";

describe("windowStretch", () => {
  it.each([
    // play head, lead, lag, duration → stretch
    { at: 100, lead: 5, lag: 8, duration: 600, is: { start: 95, end: 108 } },
    { at: 3, lead: 5, lag: 5, duration: 600, is: { start: 0, end: 8 } },
    { at: 597, lead: 5, lag: 5, duration: 600, is: { start: 592, end: 600 } },
    { at: 2, lead: 600, lag: 600, duration: 10, is: { start: 0, end: 10 } },
    // Before the player knows the duration, only 0 cuts.
    { at: 4, lead: 5, lag: 5, duration: 0, is: { start: 0, end: 9 } },
    { at: 4, lead: 5, lag: 5, duration: Number.NaN, is: { start: 0, end: 9 } },
    { at: 12.25, lead: 0.5, lag: 0, duration: 60, is: { start: 11.75, end: 12.25 } },
    // Nothing left to store.
    { at: 50, lead: 0, lag: 0, duration: 600, is: null },
    { at: 0, lead: 5, lag: 0, duration: 600, is: null },
    { at: 600, lead: 0, lag: 5, duration: 600, is: null },
  ])("at $at with lead $lead, lag $lag, duration $duration", ({ at, lead, lag, duration, is }) => {
    expect(windowStretch(at, lead, lag, duration)).toEqual(is);
  });
});

describe("toggleStretch", () => {
  it("runs from the marked start to the play head when it lies after it", () => {
    expect(toggleStretch(10, 14.5)).toEqual({ ok: true, stretch: { start: 10, end: 14.5 } });
  });

  it.each([9.9, 10])("refuses a play head at %s, not after the start at 10", (at) => {
    const end = toggleStretch(10, at);
    expect(end.ok).toBe(false);
    if (!end.ok) expect(end.reason).toContain("00:10");
  });
});

describe("codeKeyMap", () => {
  const code = (clipTypeId: number, hotkey: string | null): TypeCode => ({
    clipTypeId,
    hotkey,
    mode: "window",
    lead: 5,
    lag: 5,
    color: null,
    shownColor: "#3B82F6",
  });

  it("maps each key to its type; types without a key are left out; the first holder wins", () => {
    const map = codeKeyMap([code(1, "a"), code(2, null), code(3, "7"), code(4, "a")]);
    expect([...map]).toEqual([
      ["a", 1],
      ["7", 3],
    ]);
  });
});

describe("texts and order", () => {
  it("names the stored clip with minutes and seconds", () => {
    expect(storedNotice("Attack", { start: 724, end: 734.9 })).toBe(
      "Attack 12:04–12:14 · Ctrl+Z to undo",
    );
  });

  it("places a new clip by clip type order, then start, after the clips it ties with", () => {
    const clip = (id: string, sort_order: number, start: number) => ({ id, sort_order, start });
    const list = [clip("a", 1, 10), clip("b", 1, 30), clip("c", 2, 5)];
    const ids = (added: ReturnType<typeof clip>) => placeClip(list, added).map((c) => c.id);
    expect(ids(clip("n", 1, 20))).toEqual(["a", "n", "b", "c"]);
    expect(ids(clip("n", 1, 30))).toEqual(["a", "b", "n", "c"]);
    expect(ids(clip("n", 0, 99))).toEqual(["n", "a", "b", "c"]);
    expect(ids(clip("n", 3, 0))).toEqual(["a", "b", "c", "n"]);
  });
});
