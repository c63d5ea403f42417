import { describe, expect, it } from "vitest";
import { DEFAULT_CODE_SETTINGS, type TypeCode } from "../../../data/clipTypeCodes";
import { codeShortcutRows } from "./codeShortcuts";

const code = (clipTypeId: number, settings: Partial<TypeCode>): TypeCode => ({
  ...DEFAULT_CODE_SETTINGS,
  clipTypeId,
  shownColor: "#000000",
  ...settings,
});
const names = new Map([
  [1, "Attack"],
  [2, "Press"],
  [3, "Corner"],
]);

describe("the analysis page's keys in the shortcuts panel", () => {
  it("lists code keys in type order, then label keys with their group, and skips keyless ones", () => {
    const rows = codeShortcutRows(
      [
        code(1, { hotkey: "a", lead: 5, lag: 8 }),
        code(2, { hotkey: "p", mode: "toggle" }),
        code(3, { hotkey: null }),
        code(9, { hotkey: "z" }),
      ],
      (id) => names.get(id),
      {
        groups: [{ id: "g", name: "Side", sort_order: 1, color: null, several: false }],
        labels: [
          { id: "l", group_id: "g", name: "Left", sort_order: 1, hotkey: "1" },
          { id: "r", group_id: "g", name: "Right", sort_order: 2, hotkey: null },
        ],
      },
    );
    expect(rows).toEqual([
      { keys: "A", does: "Tag Attack: 5 s before, 8 s after" },
      { keys: "P", does: "Start, then end, a clip of Press" },
      { keys: "1", does: "Side: Left on the newest clip (again: off)" },
    ]);
  });
});
