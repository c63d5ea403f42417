import { describe, expect, it } from "vitest";
import { PALETTE } from "../lib/palette";
import { codesForTypes, DEFAULT_CODE_SETTINGS, readCodeRow } from "./clipTypeCodes";

describe("reading stored settings", () => {
  it("keeps every usable value", () => {
    expect(
      readCodeRow({
        clip_type_id: 3,
        hotkey: "A",
        mode: "toggle",
        lead_seconds: 0,
        lag_seconds: 600,
        color: "#ef4444",
      }),
    ).toEqual({
      clipTypeId: 3,
      settings: { hotkey: "a", mode: "toggle", lead: 0, lag: 600, color: "#EF4444" },
    });
  });

  it.each([
    { hotkey: "ab", mode: "fast", lead_seconds: -1, lag_seconds: 601, color: "red" },
    { hotkey: "s", mode: null, lead_seconds: "5", lag_seconds: Number.NaN, color: 42 },
    { hotkey: 7, mode: 1, lead_seconds: null, lag_seconds: undefined, color: "#12345" },
  ])("falls back to the defaults for a damaged row %#", (damage) => {
    expect(readCodeRow({ clip_type_id: 1, ...damage })).toEqual({
      clipTypeId: 1,
      settings: DEFAULT_CODE_SETTINGS,
    });
  });

  it("drops a row that names no clip type", () => {
    expect(readCodeRow({ clip_type_id: "1", hotkey: "a" })).toBeNull();
    expect(readCodeRow({})).toBeNull();
  });

  it("gives each type its settings in type order, colours by place, a doubled key to the first", () => {
    const types = [{ id: 9 }, { id: 4 }, { id: 7 }];
    const codes = codesForTypes(types, [
      { clip_type_id: 7, hotkey: "a", mode: "window", lead_seconds: 1, lag_seconds: 2 },
      { clip_type_id: 4, hotkey: "A", color: "#22c55e" },
      { clip_type_id: 99, hotkey: "b" },
    ]);
    expect(
      codes.map((c) => [c.clipTypeId, c.hotkey, c.lead, c.lag, c.color, c.shownColor]),
    ).toEqual([
      [9, null, 5, 5, null, PALETTE[0].value],
      [4, "a", 5, 5, "#22C55E", "#22C55E"],
      [7, null, 1, 2, null, PALETTE[2].value],
    ]);
  });
});
