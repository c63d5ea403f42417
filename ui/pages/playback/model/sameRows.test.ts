import { describe, expect, it } from "vitest";
import { keepSameRows } from "./sameRows";
import { clip } from "./testClips";

describe("keepSameRows", () => {
  const a = clip("a", 1, "v1", 1, 2);
  const b = { ...clip("b", 1, "v1", 3, 4), note: "Press" };
  const c = clip("c", 2, "v2", 5, 6);

  it("keeps the held list when the rows read again are all equal", () => {
    const held = [a, b, c];
    expect(keepSameRows(held, [{ ...a }, { ...b }, { ...c }])).toBe(held);
  });

  it("puts the held rows in place of equal copies and takes the changed ones", () => {
    const editedB = { ...b, note: "High press" };
    const rows = keepSameRows([a, b, c], [{ ...a }, editedB, { ...c }]);
    expect(rows).toEqual([a, editedB, c]);
    expect(rows[0]).toBe(a);
    expect(rows[1]).toBe(editedB);
    expect(rows[2]).toBe(c);
  });

  it.each([
    ["a new order (an edited start)", [{ ...c }, { ...a }, { ...b }], ["c", "a", "b"]],
    ["a clip gone", [{ ...a }, { ...c }], ["a", "c"]],
    ["a clip added", [{ ...a }, { ...b }, { ...c }, clip("d")], ["a", "b", "c", "d"]],
  ])("follows %s", (_, fresh, expected) => {
    const held = [a, b, c];
    const rows = keepSameRows(held, fresh);
    expect(rows).not.toBe(held);
    expect(rows.map((r) => r.id)).toEqual(expected);
    for (const row of rows) if (row.id !== "d") expect(held).toContain(row);
  });

  it("takes a row whose note changed from null to empty as changed", () => {
    const n = clip("n");
    const [row] = keepSameRows([n], [{ ...n, note: "" }]);
    expect(row).not.toBe(n);
    expect(row.note).toBe("");
  });
});
