import { describe, expect, it } from "vitest";
import type { Playlist } from "../../../data/playlists";
import { lastChoiceKey, rememberChoice, reopenChoice } from "./lastChoice";

const playlist = (id: string, project_id = "p1"): Playlist => ({
  id,
  project_id,
  name: id,
  created_at: "2026-01-01T00:00:00.000Z",
});

function memoryStorage() {
  const values = new Map<string, string>();
  return {
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => void values.set(key, value),
  };
}

describe("the playlist the page reopens on", () => {
  it("is kept per competition and falls back to Original Order when it is gone", () => {
    const storage = memoryStorage();
    expect(reopenChoice(storage, "p1", [playlist("a")])).toBe("original");
    rememberChoice(storage, "p1", "a");
    rememberChoice(storage, "p2", "b");
    expect(reopenChoice(storage, "p1", [playlist("b"), playlist("a")])).toBe("a");
    expect(reopenChoice(storage, "p2", [playlist("b", "p2")])).toBe("b");
    // Deleted since, or never listed for this competition.
    expect(reopenChoice(storage, "p1", [playlist("b")])).toBe("original");
    rememberChoice(storage, "p1", "original");
    expect(reopenChoice(storage, "p1", [playlist("a")])).toBe("original");
  });

  it("opens on Original Order when the storage refuses", () => {
    const broken = {
      getItem: () => {
        throw new Error("SecurityError");
      },
      setItem: () => {
        throw new Error("QuotaExceededError");
      },
    };
    expect(() => rememberChoice(broken, "p1", "a")).not.toThrow();
    expect(reopenChoice(broken, "p1", [playlist("a")])).toBe("original");
    expect(lastChoiceKey("p1")).not.toBe(lastChoiceKey("p2"));
  });
});
