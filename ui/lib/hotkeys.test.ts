import { describe, expect, it } from "vitest";
import {
  checkHotkey,
  hotkeyLabel,
  hotkeyOf,
  RESERVED_KEYS,
  readHotkey,
  TRANSPORT_KEYS,
} from "./hotkeys";

describe("readHotkey", () => {
  it.each([
    ["", null],
    ["   ", null],
    ["a", "a"],
    ["A", "a"],
    [" 7 ", "7"],
    ["z", "z"],
  ])("%j is the key %j", (text, key) => {
    expect(readHotkey(text)).toEqual({ ok: true, key });
  });

  it.each(["ab", "-", "é", "F1", "+"])("%j is not one letter or digit", (text) => {
    expect(readHotkey(text)).toEqual({ ok: false, message: "A key must be one letter or digit." });
  });

  it.each(["s", "S", "e", "j", "K", "l", "r"])("%j is taken by a fixed shortcut", (text) => {
    const check = readHotkey(text);
    expect(check.ok).toBe(false);
    if (!check.ok) expect(check.message).toContain(text.toUpperCase());
  });
});

describe("keys", () => {
  it("every transport key is reserved, and so are the tagging keys and arrows", () => {
    for (const key of Object.values(TRANSPORT_KEYS)) expect(RESERVED_KEYS.has(key)).toBe(true);
    for (const key of ["s", "e", "arrowleft", "arrowright"])
      expect(RESERVED_KEYS.has(key)).toBe(true);
  });

  it("a key press names a hotkey only for one letter or digit", () => {
    expect([hotkeyOf("A"), hotkeyOf("a"), hotkeyOf("5"), hotkeyOf("Enter"), hotkeyOf(" ")]).toEqual(
      ["a", "a", "5", null, null],
    );
    expect(hotkeyLabel("a")).toBe("A");
    expect(hotkeyLabel(null)).toBe("");
  });
});

describe("checkHotkey", () => {
  const others = [
    { name: "Attack", key: "a" },
    { name: "Defence", key: null },
    { name: "Corner", key: "7" },
  ];

  it.each([
    ["A", 'The key A is already taken by "Attack".'],
    ["a", 'The key A is already taken by "Attack".'],
    [" 7", 'The key 7 is already taken by "Corner".'],
  ])("refuses %j, naming the type that has it", (text, message) => {
    expect(checkHotkey(text, others)).toEqual({ ok: false, message });
  });

  it("accepts a free key and no key, and checks a key's form before who has it", () => {
    expect(checkHotkey("b", others)).toEqual({ ok: true, key: "b" });
    expect(checkHotkey("", others)).toEqual({ ok: true, key: null });
    expect(checkHotkey("S", [{ name: "Shot", key: "s" }])).toEqual(readHotkey("S"));
  });
});
