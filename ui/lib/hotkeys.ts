// The keys of the window's shortcuts, and the rules for the keys a user may give to a clip
// type or a label. Fixed shortcuts always win, so a user's key must not be one of them.

// The player's transport, on every page that has one.
export const TRANSPORT_KEYS = {
  playPause: " ",
  slower: "j",
  pause: "k",
  faster: "l",
  frameBack: ",",
  frameForward: ".",
  loop: "r",
  shortcutsPanel: "?",
  // Opens the drawing layer over the paused picture.
  draw: "d",
} as const;

// Keys with a fixed meaning: the tagging keys S and E, the transport, the arrows (jumps) and
// Escape. Matched without regard to letter case.
export const RESERVED_KEYS: ReadonlySet<string> = new Set([
  "s",
  "e",
  ...Object.values(TRANSPORT_KEYS),
  "arrowleft",
  "arrowright",
  "arrowup",
  "arrowdown",
  "escape",
]);

// A hotkey as stored: one letter (a–z, lower case) or digit.
export type Hotkey = string;

export type HotkeyCheck = { ok: true; key: Hotkey | null } | { ok: false; message: string };

// Reads a hotkey typed by the user: blank means none; otherwise exactly one letter or digit,
// not one of the fixed shortcuts. Letter case does not matter.
export function readHotkey(text: string): HotkeyCheck {
  const trimmed = text.trim();
  if (trimmed === "") return { ok: true, key: null };
  const key = trimmed.toLowerCase();
  if (!/^[a-z0-9]$/.test(key)) {
    return { ok: false, message: "A key must be one letter or digit." };
  }
  if (RESERVED_KEYS.has(key)) {
    return {
      ok: false,
      message: `The key ${key.toUpperCase()} is already used by the player or tagging shortcuts.`,
    };
  }
  return { ok: true, key };
}

// The hotkey a key press names, for matching against stored hotkeys: the produced character
// in lower case when it is one letter or digit, else null.
export function hotkeyOf(eventKey: string): Hotkey | null {
  const key = eventKey.toLowerCase();
  return /^[a-z0-9]$/.test(key) ? key : null;
}

// How a stored hotkey is shown on buttons and in lists.
export function hotkeyLabel(key: Hotkey | null | undefined): string {
  return key ? key.toUpperCase() : "";
}

// Who holds a key: a clip type (or, later, a label) by its shown name. Clip types and labels
// share one key space, so the caller lists every holder but the one being edited.
export interface KeyHolder {
  name: string;
  key: Hotkey | null;
}

// Reads a typed hotkey as `readHotkey` does and refuses one that another holder has,
// naming that holder.
export function checkHotkey(text: string, others: readonly KeyHolder[]): HotkeyCheck {
  const check = readHotkey(text);
  if (!check.ok || check.key === null) return check;
  const holder = others.find(
    (other) => other.key !== null && other.key.toLowerCase() === check.key,
  );
  if (holder) {
    return {
      ok: false,
      message: `The key ${check.key.toUpperCase()} is already taken by "${holder.name}".`,
    };
  }
  return check;
}

// Whether the window runs on macOS, where the command key (⌘) takes the place of Ctrl, from
// the platform the web view names ("MacIntel", "macOS", "Linux x86_64", "Win32", "Windows").
export function isMacPlatform(platform: string): boolean {
  return /^mac/i.test(platform.trim());
}

// The platform the page runs on, as the web view names it.
export function pagePlatform(): string {
  if (typeof navigator === "undefined") return "";
  const withData = navigator as Navigator & { userAgentData?: { platform?: string } };
  return withData.userAgentData?.platform || navigator.platform || "";
}

// A key with the command modifier as the platform writes it: "⌘S" on macOS, "Ctrl+S"
// elsewhere.
export function commandKeyText(key: string, mac: boolean): string {
  return mac ? `⌘${key}` : `Ctrl+${key}`;
}
