import { describe, expect, it } from "vitest";
import { checkEdit, type EditFields, type EditTexts, editFields } from "./editForm";

const TEXTS: EditTexts = {
  noClipType: "no type",
  notNumbers: "not numbers",
  endNotAfterStart: "end not after start",
  failed: "failed",
};

describe("opening the edit form", () => {
  it.each([
    { start: 12.5, end: 75, note: "Counter", texts: ["3", "12.5", "75", "Counter"] },
    { start: 75.3, end: 0.1 + 0.2, note: null, texts: ["3", "75.3", "0.30000000000000004", ""] },
    { start: 0, end: 1e-7, note: "", texts: ["3", "0", "1e-7", ""] },
  ])("writes $start and $end as their shortest texts", ({ start, end, note, texts }) => {
    const fields = editFields({ clip_type_id: 3, start, end, note });
    expect([fields.clipTypeId, fields.start, fields.end, fields.note]).toEqual(texts);
    // what is shown reads back as the stored number
    expect(Number(fields.end)).toBe(end);
  });
});

describe("saving the edit form", () => {
  const types = [1, 3];
  const fields = (over: Partial<EditFields>): EditFields => ({
    clipTypeId: "3",
    start: "5",
    end: "10",
    note: "",
    ...over,
  });

  it.each<[string, Partial<EditFields> | null, string]>([
    ["no clip edited", null, "no type"],
    ["no clip type", { clipTypeId: "" }, "no type"],
    ["a clip type that is no number", { clipTypeId: "x" }, "no type"],
    ["a clip type that does not exist", { clipTypeId: "2" }, "no type"],
    ["minutes and seconds", { start: "1:30" }, "not numbers"],
    ["a word", { end: "ten" }, "not numbers"],
    ["a comma", { start: "1,5" }, "not numbers"],
    ["an end too large to store", { end: "1e999" }, "not numbers"],
    ["both wrong: the type is told first", { clipTypeId: "", start: "x" }, "no type"],
    ["an end equal to the start", { start: "10", end: " 10 " }, "end not after start"],
    ["an end before the start", { start: "10", end: "9.99" }, "end not after start"],
    ["an empty end (0)", { end: "  " }, "end not after start"],
  ])("refuses %s", (_name, over, message) => {
    expect(checkEdit(over && fields(over), TEXTS, types)).toEqual({ ok: false, message });
  });

  it.each<[string, Partial<EditFields>, [number, number, number, string]]>([
    ["an empty start as 0", { start: "", end: "30" }, [3, 0, 30, ""]],
    [
      "numbers with blanks around them",
      { clipTypeId: " 1 ", start: " 2.5 ", end: "\t4\n" },
      [1, 2.5, 4, ""],
    ],
    ["the forms the web view reads", { start: "1e1", end: "0x10" }, [3, 10, 16, ""]],
    ["a negative start", { start: "-1", end: "1" }, [3, -1, 1, ""]],
    ["a trimmed note", { note: "  Good press \n" }, [3, 5, 10, "Good press"]],
    ["a note of blanks as empty", { note: "   " }, [3, 5, 10, ""]],
  ])("stores %s", (_name, over, [clipTypeId, start, end, note]) => {
    expect(checkEdit(fields(over), TEXTS, types)).toEqual({
      ok: true,
      change: { clipTypeId, start, end, note },
    });
  });

  it("takes any clip type when no list of them is given", () => {
    expect(checkEdit(fields({ clipTypeId: "7" }), TEXTS)).toMatchObject({ ok: true });
  });
});
