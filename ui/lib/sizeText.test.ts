import { describe, expect, it } from "vitest";
import { sizeText } from "./sizeText";

describe("sizeText", () => {
  it("writes bytes in the unit people read", () => {
    const cases: [number, string][] = [
      [0, "0 bytes"],
      [-5, "0 bytes"],
      [999, "999 bytes"],
      [1000, "1 KB"],
      [819_600, "820 KB"],
      [999_499, "999 KB"],
      [4_200_000, "4.2 MB"],
      [13_549_000_000, "13.5 GB"],
    ];
    for (const [bytes, text] of cases) expect(sizeText(bytes), String(bytes)).toBe(text);
  });
});
