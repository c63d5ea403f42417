import { describe, expect, it } from "vitest";
import { joinWaiting, offeredFileProblem, proposedName } from "./offeredFiles";

const VIDEO = ["mp4", "mov", "mkv", "avi", "m4v"];

describe("offered files", () => {
  it.each([
    ["/m/Final Match.mp4", "Final Match"],
    ["/m/derby.2024.MKV", "derby.2024"],
    ["/m/.hidden", ".hidden"],
    ["/m/no-extension", "no-extension"],
    ["C:\\Matches\\final.avi", "final"],
  ])("proposes the name of %s as %s", (path, name) => {
    expect(proposedName(path)).toBe(name);
  });

  it.each([
    ["/m/a.mp4", true, null],
    ["/m/a.M4V", true, null],
    [
      "/m/notes.txt",
      true,
      'Cannot add "notes.txt": only MP4, MOV, MKV, AVI and M4V videos can be added.',
    ],
    ["/m/mp4", true, 'Cannot add "mp4": only MP4, MOV, MKV, AVI and M4V videos can be added.'],
    ["/m/gone.mov", false, 'Cannot add "gone.mov": the file was not found.'],
  ])("checks %s (exists: %s)", (path, exists, problem) => {
    expect(offeredFileProblem(path, exists, VIDEO)).toBe(problem);
  });

  it("keeps the waiting order and each path once, ignoring what is not a path", () => {
    expect(joinWaiting(["/a.mp4"], ["/b.mp4", "/a.mp4", "", 7, "/c.mkv", "/b.mp4"])).toEqual([
      "/a.mp4",
      "/b.mp4",
      "/c.mkv",
    ]);
    expect(joinWaiting(["/a.mp4"], null)).toEqual(["/a.mp4"]);
  });
});
