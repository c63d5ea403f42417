import { describe, expect, it } from "vitest";
import { clipFileBase, freeFileName, inFolder, safeFileName } from "./clipFileNames";

describe("the file names of one file per clip", () => {
  it.each([
    [1, "Attack", 725.9, null, "01 Attack 12-05"],
    [12, "Set piece", 4, "  ", "12 Set piece 00-04"],
    [
      3,
      "Attack",
      61,
      "Quick   break\non the left wing after a turnover",
      "03 Attack 01-01 Quick break on the left wing",
    ],
    [100, "Goal", 3725, "Überzahl — schön", "100 Goal 62-05 Überzahl — schön"],
    [
      2,
      "Press",
      0,
      "Supercalifragilisticexpialidocious-and-then-some-more-words",
      "02 Press 00-00 Supercalifragilisticexpialidocious-and-t",
    ],
  ])("clip %i of type %s at %f with note %j is %j", (position, type, start, note, base) => {
    expect(clipFileBase(position, type, start, note)).toBe(base);
  });

  it.each([
    [
      "slashes and colons",
      "01 Attack 00-04 2:1 lead / left\\right",
      "01 Attack 00-04 2-1 lead - left-right",
    ],
    ["the other unsafe characters", 'a<b>c"d|e?f*g\u0001h', "a-b-c-d-e-f-g-h"],
    [
      "a dot and spaces at the end",
      "01 Goal 00-10 what a finish... ",
      "01 Goal 00-10 what a finish",
    ],
    ["Windows device names", "CON", "CON_"],
    ["a device name before a dot", "lpt1.final", "lpt1.final_"],
    ["a name that only looks like one", "CONCACAF", "CONCACAF"],
    ["nothing left", " ... ", "clip"],
    [
      "letters of other languages",
      "05 Kontra 01-00 Çok hızlı 速攻",
      "05 Kontra 01-00 Çok hızlı 速攻",
    ],
  ])("%s", (_what, text, name) => {
    expect(safeFileName(text)).toBe(name);
  });

  it("cuts a long name to 200 bytes between characters", () => {
    const cut = safeFileName(`01 Attack 00-00 ${"ğ".repeat(150)}`);
    expect(new TextEncoder().encode(cut).length).toBeLessThanOrEqual(200);
    expect(cut).toMatch(/^01 Attack 00-00 ğ+$/);
    expect(new TextEncoder().encode(safeFileName("😀".repeat(80))).length).toBe(200);
  });

  it("adds a number until the name is free, and joins it to the folder", async () => {
    const there = new Set(["01 Attack 00-04.mp4", "01 Attack 00-04 (2).mp4"]);
    expect(await freeFileName("01 Attack 00-04", (name) => there.has(name))).toBe(
      "01 Attack 00-04 (3).mp4",
    );
    expect(await freeFileName("02 Goal 00-09", async () => false)).toBe("02 Goal 00-09.mp4");
    expect(inFolder("/home/ana/reels/", "a.mp4")).toBe("/home/ana/reels/a.mp4");
    expect(inFolder("/home/ana/reels", "a.mp4")).toBe("/home/ana/reels/a.mp4");
    expect(inFolder("C:\\Reels", "a.mp4")).toBe("C:\\Reels\\a.mp4");
  });
});
