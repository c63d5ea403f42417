import { describe, expect, it } from "vitest";
import {
  DEFAULT_EXPORT_SETTINGS,
  exportChoicesKey,
  rememberExportSettings,
  reopenExportSettings,
} from "./exportChoices";

function memoryStorage() {
  const values = new Map<string, string>();
  return {
    values,
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => void values.set(key, value),
  };
}

describe("the export choices the page reopens with", () => {
  it("are kept per competition", () => {
    const storage = memoryStorage();
    expect(reopenExportSettings(storage, "p1")).toEqual({ quality: "1080p", includeNotes: false });
    rememberExportSettings(storage, "p1", { quality: "720p", includeNotes: true });
    rememberExportSettings(storage, "p2", { quality: "source", includeNotes: false });
    expect(reopenExportSettings(storage, "p1")).toEqual({ quality: "720p", includeNotes: true });
    expect(reopenExportSettings(storage, "p2")).toEqual({ quality: "source", includeNotes: false });
    expect(reopenExportSettings(storage, "p3")).toEqual(DEFAULT_EXPORT_SETTINGS);
  });

  it.each([
    ["not JSON", "{", DEFAULT_EXPORT_SETTINGS],
    ["no record", "7", DEFAULT_EXPORT_SETTINGS],
    [
      "an unknown quality",
      '{"quality":"4k","includeNotes":true}',
      { quality: "1080p", includeNotes: true },
    ],
    [
      "subtitles not a yes or no",
      '{"quality":"720p","includeNotes":"yes"}',
      { quality: "720p", includeNotes: false },
    ],
  ])("fall back to the defaults, choice by choice, for %s", (_what, kept, settings) => {
    const storage = memoryStorage();
    storage.values.set(exportChoicesKey("p1"), kept);
    expect(reopenExportSettings(storage, "p1")).toEqual(settings);
  });

  it("are the defaults when the storage refuses", () => {
    const broken = {
      getItem: () => {
        throw new Error("SecurityError");
      },
      setItem: () => {
        throw new Error("QuotaExceededError");
      },
    };
    expect(() =>
      rememberExportSettings(broken, "p1", { quality: "720p", includeNotes: true }),
    ).not.toThrow();
    expect(reopenExportSettings(broken, "p1")).toEqual(DEFAULT_EXPORT_SETTINGS);
  });
});
