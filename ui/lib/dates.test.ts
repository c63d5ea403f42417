import { afterEach, describe, expect, it } from "vitest";
import { isoTimestamp } from "../data/timestamps";
import { dateText, parseTimestamp } from "./dates";

const zone = process.env.TZ;
afterEach(() => {
  process.env.TZ = zone;
});

describe("timestamps", () => {
  const at = new Date(Date.UTC(2024, 4, 1, 9, 30, 15, 123));

  it("writes the ISO form in UTC", () => {
    expect(isoTimestamp(at)).toBe("2024-05-01T09:30:15.123Z");
  });

  it.each([
    ["2024-05-01T09:30:15.123Z", Date.UTC(2024, 4, 1, 9, 30, 15, 123)],
    ["2024-05-01 09:30:15", Date.UTC(2024, 4, 1, 9, 30, 15)],
    ["not a date", null],
    ["", null],
  ])("reads %j", (text, time) => {
    expect(parseTimestamp(text)?.getTime() ?? null).toBe(time);
  });

  it.each([
    // Both forms are UTC: late in the UTC day is already the next day in Tokyo.
    { tz: "Asia/Tokyo", locale: "en-US", text: "2024-05-01 23:30:00", shown: "5/2/2024" },
    { tz: "Asia/Tokyo", locale: "en-US", text: "2024-05-01T23:30:00.000Z", shown: "5/2/2024" },
    { tz: "America/New_York", locale: "en-US", text: "2024-05-01 02:00:00", shown: "4/30/2024" },
    { tz: "UTC", locale: "de-DE", text: "2024-05-01 09:30:15", shown: "1.5.2024" },
    { tz: "UTC", locale: "en-GB", text: "2024-05-01T09:30:15.123Z", shown: "01/05/2024" },
    { tz: "UTC", locale: "en-US", text: "garbled", shown: "garbled" },
  ])("shows $text as $shown in $locale ($tz)", ({ tz, locale, text, shown }) => {
    process.env.TZ = tz;
    expect(dateText(text, locale)).toBe(shown);
  });
});
