// The clip types page's rules: the check of a typed name and sort order and of the code
// columns, and the delete question.
import { type CodeMode, type CodeSettings, MAX_CODE_SECONDS } from "../../data/clipTypeCodes";
import { checkHotkey, hotkeyLabel, type KeyHolder } from "../../lib/hotkeys";
import { readNumber } from "../../lib/numbers";
import { readColor } from "../../lib/palette";

export type ClipTypeInput = { name: string; sortOrder: number } | { refusal: string };

// The trimmed name and the sort order as a number, or the message that refuses them; the
// name is checked first. `unreadable` marks a sort order field whose text is no number
// although the field reports it as empty.
export function readClipType(name: string, sortOrder: string, unreadable = false): ClipTypeInput {
  const trimmed = name.trim();
  if (!trimmed) return { refusal: "Clip name is required." };
  const order = unreadable ? null : readNumber(sortOrder);
  if (order === null) return { refusal: "Sort order must be a number." };
  return { name: trimmed, sortOrder: order };
}

export const deleteClipTypeQuestion = (name: string): string =>
  `Are you sure you want to delete "${name}"?\nThis will affect all clips using this type.`;

// The code columns of a row as typed: key, mode, lead and lag (texts) and the colour (empty
// for the colour of the type's place).
export interface CodeTexts {
  key: string;
  mode: CodeMode;
  lead: string;
  lag: string;
  color: string;
}

export type CodeInput = { settings: CodeSettings } | { refusal: string };

// Lead and lag: a number of seconds from 0 to 600; a blank field is refused rather than read
// as 0, since no lead at all is rarely meant.
function readSeconds(text: string, field: string): number | string {
  const value = text.trim() === "" ? null : readNumber(text);
  if (value === null || value < 0 || value > MAX_CODE_SECONDS) {
    return `${field} must be a number of seconds from 0 to ${MAX_CODE_SECONDS}.`;
  }
  return value;
}

// The typed code columns as settings, or the message that refuses them: the key first (one
// letter or digit, not a fixed shortcut, not another type's key), then lead, then lag.
export function readCodeTexts(texts: CodeTexts, others: readonly KeyHolder[]): CodeInput {
  const key = checkHotkey(texts.key, others);
  if (!key.ok) return { refusal: key.message };
  const lead = readSeconds(texts.lead, "Lead");
  if (typeof lead === "string") return { refusal: lead };
  const lag = readSeconds(texts.lag, "Lag");
  if (typeof lag === "string") return { refusal: lag };
  return {
    settings: {
      hotkey: key.key,
      mode: texts.mode === "toggle" ? "toggle" : "window",
      lead,
      lag,
      color: readColor(texts.color),
    },
  };
}

// The typed texts of stored settings, for the row editor.
export const codeTexts = (code: CodeSettings): CodeTexts => ({
  key: hotkeyLabel(code.hotkey),
  mode: code.mode,
  lead: String(code.lead),
  lag: String(code.lag),
  color: code.color ?? "",
});

// What the mode column shows: the window around the play head ("5 s before · 8 s after"),
// or that a press starts and the next ends.
export const modeText = (code: Pick<CodeSettings, "mode" | "lead" | "lag">): string =>
  code.mode === "toggle" ? "Start / stop" : `${code.lead} s before · ${code.lag} s after`;
