// The reader's own decisions; reading real files needs a web view's XML parser and is tested in
// the browser and window tests.
import { describe, expect, it } from "vitest";
import { READ_TEXTS, readSeconds, readTimelineXml } from "./xmlReader";

describe("readSeconds", () => {
  it.each([
    ["352.84", 352.84],
    [" 12 ", 12],
    ["0.001", 0.001],
    [".5", 0.5],
    ["1e2", 100],
    ["-3", -3],
    ["352,84", null],
    ["NaN", null],
    ["Infinity", null],
    ["1e999", null],
    ["0x10", null],
    ["", null],
    ["12s", null],
  ])("%j reads as %s", (text, value) => {
    expect(readSeconds(text)).toBe(value);
  });
});

describe("readTimelineXml", () => {
  it("refuses document type and entity declarations before any parser sees them", () => {
    const parser = {
      parseFromString: () => {
        throw new Error("the parser must not be reached");
      },
    } as unknown as DOMParser;
    for (const text of [
      '<!DOCTYPE file [<!ENTITY a "b">]><file/>',
      '\uFEFF<?xml version="1.0"?>\r\n<!doctype file><file/>',
      '<file><!ENTITY x "y"></file>',
    ]) {
      expect(readTimelineXml(text, parser)).toEqual({ ok: false, message: READ_TEXTS.doctype });
    }
    expect(readTimelineXml("\uFEFF \r\n", parser)).toEqual({
      ok: false,
      message: READ_TEXTS.empty,
    });
  });
});
