import { describe, expect, it } from "vitest";
import { fileName } from "./fileName";

describe("fileName", () => {
  it.each([
    ["/home/ana/Matches/final.mp4", "final.mp4"],
    ["C:\\Matches\\final.mp4", "final.mp4"],
    ["C:\\Users\\ana/Videos\\semi final.MOV", "semi final.MOV"],
    ["/mixed\\back/and\\forth.mkv", "forth.mkv"],
    ["\\\\server\\share\\Maç 1 &%+#.m4v", "Maç 1 &%+#.m4v"],
    ["final.mp4", "final.mp4"],
    ["/videos/", ""],
    ["", ""],
    [null, ""],
  ])("%j shows as %j", (path, shown) => {
    expect(fileName(path)).toBe(shown);
  });
});
