import { describe, expect, it } from "vitest";
import { isMacPlatform } from "../../lib/hotkeys";
import { hintLine } from "./PlayerArea";

describe("the hint line's save key", () => {
  it.each([
    ["MacIntel", "⌘S"],
    ["macOS", "⌘S"],
    ["Linux x86_64", "Ctrl+S"],
    ["Linux", "Ctrl+S"],
    ["Win32", "Ctrl+S"],
    ["Windows", "Ctrl+S"],
    ["", "Ctrl+S"],
  ])("on %j reads %s", (platform, key) => {
    expect(hintLine(isMacPlatform(platform))).toBe(
      `⌨️ S: START | E: END | ${key}: Save | Space: Play/Pause | ← →: -/+5s `,
    );
  });
});
