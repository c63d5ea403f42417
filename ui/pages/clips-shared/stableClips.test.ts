import { describe, expect, it } from "vitest";
import { clip } from "../playback/model/testClips";
import { keepUnchangedClips } from "./stableClips";

describe("keepUnchangedClips", () => {
  it("keeps the held object of every unchanged clip and takes the read one of the others", () => {
    const a = { id: "a", start: 1, end: 2, note: "" };
    const b = { id: "b", start: 3, end: 4, note: "x" };
    const next = [{ id: "n", start: 0, end: 1, note: "" }, { ...a }, { ...b, note: "y" }];
    const result = keepUnchangedClips([a, b], next);
    expect(result[0]).toBe(next[0]);
    expect(result[1]).toBe(a);
    expect(result[2]).toBe(next[2]);
    expect(result).toEqual(next);
  });

  it("sees a field that only one of the two has", () => {
    const held = { id: "a", start: 1 } as { id: string; start: number; end?: number };
    const read = { id: "a", start: 1, end: 2 };
    expect(keepUnchangedClips([held], [read])[0]).toBe(read);
  });
});

describe("keepUnchangedClips with the playback page's rows", () => {
  const a = clip("a", 1, "v1", 1, 2);
  const b = { ...clip("b", 1, "v1", 3, 4), note: "Press" };
  const c = clip("c", 2, "v2", 5, 6);

  it("keeps the held list when the rows read again are all equal", () => {
    const held = [a, b, c];
    expect(keepUnchangedClips(held, [{ ...a }, { ...b }, { ...c }])).toBe(held);
  });

  it("puts the held rows in place of equal copies and takes the changed ones", () => {
    const editedB = { ...b, note: "High press" };
    const rows = keepUnchangedClips([a, b, c], [{ ...a }, editedB, { ...c }]);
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
    const rows = keepUnchangedClips(held, fresh);
    expect(rows).not.toBe(held);
    expect(rows.map((r) => r.id)).toEqual(expected);
    for (const row of rows) if (row.id !== "d") expect(held).toContain(row);
  });

  it("takes a row whose note changed from null to empty as changed", () => {
    const n = clip("n");
    const [row] = keepUnchangedClips([n], [{ ...n, note: "" }]);
    expect(row).not.toBe(n);
    expect(row.note).toBe("");
  });
});
