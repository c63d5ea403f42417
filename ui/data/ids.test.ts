import { describe, expect, it } from "vitest";
import { newId, newPlaylistId, newPlaylistItemId, prefixedId, type RandomSource } from "./ids";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const fixed: RandomSource = { randomUUID: () => "0b9e6f1c-3c1a-4d2e-9f00-1234567890ab" };
const bytesOnly: RandomSource = {
  getRandomValues: (array) => {
    array.fill(0xff);
    return array;
  },
};

describe("ids", () => {
  it("draws plain ids from the web view's random UUIDs", () => {
    expect(newId()).toMatch(UUID);
    expect(newId()).not.toBe(newId());
    expect(newId(fixed)).toBe("0b9e6f1c-3c1a-4d2e-9f00-1234567890ab");
  });

  it.each([
    { what: "random bytes", source: bytesOnly, id: "ffffffff-ffff-4fff-bfff-ffffffffffff" },
    { what: "no crypto at all", source: undefined, id: UUID },
  ])("builds a version-4 UUID without randomUUID from $what", ({ source, id }) => {
    const made = newId(source);
    if (typeof id === "string") expect(made).toBe(id);
    else expect(made).toMatch(id);
  });

  it.each([
    { prefix: "playlist", source: fixed, id: "playlist_0b9e6f1c-3c1a-4d2e-9f00-1234567890ab" },
    {
      prefix: "playlist_item",
      source: fixed,
      id: "playlist_item_0b9e6f1c-3c1a-4d2e-9f00-1234567890ab",
    },
    { prefix: "playlist", source: bytesOnly, id: "playlist_1714555815123_ffffffffffff" },
    { prefix: "playlist_item", source: {}, id: /^playlist_item_1714555815123_[0-9a-f]{12}$/ },
  ])("$prefix id from $source", ({ prefix, source, id }) => {
    const made = prefixedId(prefix, source, () => 1714555815123);
    if (typeof id === "string") expect(made).toBe(id);
    else expect(made).toMatch(id);
  });

  it("prefixes playlist and playlist item ids", () => {
    expect(newPlaylistId()).toMatch(/^playlist_[0-9a-f-]{36}$/);
    expect(newPlaylistItemId()).toMatch(/^playlist_item_[0-9a-f-]{36}$/);
  });
});
