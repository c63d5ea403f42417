import { describe, expect, it } from "vitest";
import { checkEdit, type EditFields, editFieldsFor } from "./editForm";
import { clip } from "./testClips";

describe("editFieldsFor", () => {
  it("shows times as the shortest texts that read back the same, and a null note as empty", () => {
    const fields = editFieldsFor({ ...clip("a", 2), start: 75.3, end: 0.1 + 0.2, note: null });
    expect(fields).toEqual({ clipTypeId: 2, start: "75.3", end: "0.30000000000000004", note: "" });
    expect(Number(fields.end)).toBe(0.1 + 0.2);
  });
});

describe("checkEdit", () => {
  const fields = (change: Partial<EditFields>): EditFields => ({
    clipTypeId: 1,
    start: "10",
    end: "12.5",
    note: "  Good press  ",
    ...change,
  });

  it.each([
    {
      why: "no clip type",
      editing: true,
      change: { clipTypeId: null },
      message: "Please select a clip type.",
    },
    { why: "no clip edited", editing: false, change: {}, message: "Please select a clip type." },
    {
      why: "start not a number",
      editing: true,
      change: { start: "1:20" },
      message: "START and END must be numbers.",
    },
    {
      why: "end not a number",
      editing: true,
      change: { end: "12s" },
      message: "START and END must be numbers.",
    },
    {
      why: "end equal to start",
      editing: true,
      change: { end: " 10 " },
      message: "END must be greater than START.",
    },
    {
      why: "end before start",
      editing: true,
      change: { start: "13" },
      message: "END must be greater than START.",
    },
    {
      why: "blank end reads as 0",
      editing: true,
      change: { end: "  " },
      message: "END must be greater than START.",
    },
  ])("refuses $why", ({ editing, change, message }) => {
    expect(checkEdit(editing, fields(change))).toEqual({ ok: false, message });
  });

  it("stores the numbers read from the texts and the trimmed note; a blank start is 0", () => {
    expect(checkEdit(true, fields({ start: " ", end: " 1e1 " }))).toEqual({
      ok: true,
      update: { clipTypeId: 1, start: 0, end: 10, note: "Good press" },
    });
  });
});
