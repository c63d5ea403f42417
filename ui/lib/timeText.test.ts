import { describe, expect, it } from "vitest";
import { clipTimeText, lengthText, rulerTimeText } from "./timeText";

describe("clipTimeText", () => {
  it.each([
    [75.3, "1:15.29"], // 75.2999… in double precision: hundredths are cut
    [0.29, "0:00.28"],
    [10.2, "0:10.19"],
    [0, "0:00.00"],
    [5.07, "0:05.07"],
    [12.5, "0:12.50"],
    [59.999, "0:59.99"],
    [60, "1:00.00"],
    [3600, "60:00.00"],
    [6000.5, "100:00.50"],
    [-5, "-0:05.00"],
  ])("%s reads %s", (t, text) => {
    expect(clipTimeText(t)).toBe(text);
  });

  it.each([null, undefined, Number.NaN, Number.POSITIVE_INFINITY])("%s reads -", (t) => {
    expect(clipTimeText(t)).toBe("-");
  });
});

describe("rulerTimeText", () => {
  it.each([
    [0, "00:00"],
    [30, "00:30"],
    [60, "01:00"],
    [599.9, "09:59"],
    [3599, "59:59"],
    [6000, "100:00"],
    [Number.NaN, "00:00"],
  ])("%s reads %s", (t, text) => {
    expect(rulerTimeText(t)).toBe(text);
  });
});

describe("a video's length", () => {
  it.each([
    [0, "0:00"],
    [59.99, "0:59"],
    [600, "10:00"],
    [3599.9, "59:59"],
    [3600, "1:00:00"],
    [5025.4, "1:23:45"],
    [null, ""],
    [Number.NaN, ""],
  ])("%s s reads %j", (t, text) => {
    expect(lengthText(t)).toBe(text);
  });
});
