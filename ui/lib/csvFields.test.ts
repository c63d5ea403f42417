import { describe, expect, it } from "vitest";
import { csvField, csvTextField } from "./csvFields";

describe("CSV fields", () => {
  it.each([
    ["plain", "plain", "plain"],
    ["a,b", '"a,b"', '"a,b"'],
    ['say "x"', '"say ""x"""', '"say ""x"""'],
    ["a\r\nb", '"a\r\nb"', '"a\r\nb"'],
    // What a spreadsheet would run as a formula is shown as text.
    ["=1+2", "=1+2", `"'=1+2"`],
    ["+1", "+1", `"'+1"`],
    ["-2+3", "-2+3", `"'-2+3"`],
    ["@SUM(A1:A3)", "@SUM(A1:A3)", `"'@SUM(A1:A3)"`],
    ["\tcmd", "\tcmd", `"'\tcmd"`],
    ["\r=1+2", '"\r=1+2"', `"'\r=1+2"`],
    ['=HYPERLINK("x")', '"=HYPERLINK(""x"")"', `"'=HYPERLINK(""x"")"`],
    // Only at the start.
    ["1+2=3", "1+2=3", "1+2=3"],
    ["", "", ""],
  ])("%j is written %j as a number's field, %j as text", (text, field, textField) => {
    expect(csvField(text)).toBe(field);
    expect(csvTextField(text)).toBe(textField);
  });
});
