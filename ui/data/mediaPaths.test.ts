import { describe, expect, it } from "vitest";
import { localPath, storedPath } from "./mediaPaths";

describe("media paths", () => {
  it.each([
    // path, media folder, stored, found on another computer's folder
    ["/mnt/team/2024/final.mp4", "/mnt/team", "2024/final.mp4", "/Volumes/Video/2024/final.mp4"],
    ["/mnt/team/final.mp4", "/mnt/team/", "final.mp4", "/Volumes/Video/final.mp4"],
    ["/mnt/teams/final.mp4", "/mnt/team", "/mnt/teams/final.mp4", "/mnt/teams/final.mp4"],
    ["/home/ana/final.mp4", "/mnt/team", "/home/ana/final.mp4", "/home/ana/final.mp4"],
    ["S:\\Video\\cup\\final.mp4", "S:\\Video", "cup/final.mp4", "/Volumes/Video/cup/final.mp4"],
    ["/mnt/team", "/mnt/team", "/mnt/team", "/mnt/team"],
  ])("%s under %s is stored as %s", (path, folder, stored, elsewhere) => {
    expect(storedPath(path, folder)).toBe(stored);
    expect(localPath(stored, "/Volumes/Video")).toBe(elsewhere);
    expect(localPath(stored, folder)).toBe(path.includes("\\") ? path : path.replace(/\/+$/, ""));
  });

  it("leaves every path as it is on the library of this computer, or without a media folder", () => {
    for (const folder of [null, ""]) {
      expect(storedPath("/mnt/team/a.mp4", folder)).toBe("/mnt/team/a.mp4");
      expect(localPath("2024/a.mp4", folder)).toBe("2024/a.mp4");
    }
  });
});
