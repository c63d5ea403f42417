import { describe, expect, it } from "vitest";
import { RESERVED_KEYS, readHotkey, TRANSPORT_KEYS } from "../../lib/hotkeys";
import { routeTransportKey, TRANSPORT_SHORTCUTS, type TransportAction } from "./transportKeys";

const press = (
  key: string,
  mods: { ctrl?: boolean; meta?: boolean; shift?: boolean; alt?: boolean } = {},
) => ({
  key,
  ctrlKey: mods.ctrl ?? false,
  metaKey: mods.meta ?? false,
  shiftKey: mods.shift ?? false,
  altKey: mods.alt ?? false,
});

describe("the transport's keys", () => {
  const cases: [string, Parameters<typeof press>[1], TransportAction | null][] = [
    [" ", {}, "toggle-play"],
    ["Space", {}, "toggle-play"],
    [" ", { ctrl: true }, "toggle-play"],
    ["j", {}, "slower"],
    ["J", { shift: true }, "slower"],
    ["k", {}, "pause"],
    ["l", {}, "faster"],
    [",", {}, "frame-back"],
    [".", {}, "frame-forward"],
    ["r", {}, "loop"],
    ["?", { shift: true }, "shortcuts"],
    ["ArrowLeft", {}, "step-back"],
    ["ArrowRight", {}, "step-forward"],
    ["ArrowLeft", { shift: true }, "step-back-1"],
    ["ArrowRight", { shift: true }, "step-forward-1"],
    ["ArrowRight", { ctrl: true }, "step-forward"],
    // the browser's and the window's own combinations stay theirs
    ["r", { ctrl: true }, null],
    ["l", { meta: true }, null],
    [".", { alt: true }, null],
    // the tagging keys and everything else are not the transport's
    ["s", {}, null],
    ["e", {}, null],
    ["s", { ctrl: true }, null],
    ["ArrowUp", {}, null],
    ["Enter", {}, null],
    ["x", {}, null],
  ];
  it.each(cases)("%j %j → %s", (key, mods, action) => {
    expect(routeTransportKey(press(key, mods))).toBe(action);
  });

  it("keeps clear of the tagging keys and is refused as a code key", () => {
    const keys = Object.values(TRANSPORT_KEYS);
    expect(keys).not.toContain("s");
    expect(keys).not.toContain("e");
    expect(new Set(keys).size).toBe(keys.length);
    for (const key of [...keys, "arrowleft", "arrowright"])
      expect(RESERVED_KEYS.has(key)).toBe(true);
    for (const letter of ["j", "k", "l", "r", "J"]) expect(readHotkey(letter).ok).toBe(false);
  });

  it("lists every key in the shortcuts panel", () => {
    const listed = TRANSPORT_SHORTCUTS.map((row) => row.keys.toLowerCase()).join(" ");
    for (const key of ["space", "j", "k", "l", ",", ".", "r", "?", "shift"]) {
      expect(listed).toContain(key);
    }
  });
});
