// A timeline as the field's exchange files carry it: clips ("instances") named by their code
// (the clip type's name), with optional labels and a note, and an optional colour per code.

export interface ExchangeLabel {
  // null for a label without a group.
  group: string | null;
  text: string;
}

export interface ExchangeInstance {
  code: string;
  // Seconds from the start of the video.
  start: number;
  end: number;
  note: string;
  labels: ExchangeLabel[];
}

export interface ExchangeRow {
  code: string;
  sortOrder: number;
  // #RRGGBB; null when the file gives no colour.
  color: string | null;
}

export interface ExchangeTimeline {
  instances: ExchangeInstance[];
  rows: ExchangeRow[];
}

// The most instances a file may hold, and the largest file read.
export const MAX_INSTANCES = 100_000;
export const MAX_FILE_BYTES = 50 * 1024 * 1024;

// An 8-bit colour channel as the files' 16-bit one, and back.
export const to16Bit = (channel: number): number => channel * 257;
export const to8Bit = (channel: number): number => Math.round(channel / 257);

// #RRGGBB as the three 16-bit channels.
export function colorChannels(color: string): [number, number, number] {
  const value = Number.parseInt(color.slice(1), 16);
  return [to16Bit((value >> 16) & 255), to16Bit((value >> 8) & 255), to16Bit(value & 255)];
}

// Three 16-bit channels as #RRGGBB; null when one is not a whole number from 0 to 65535.
export function colorOfChannels(r: number, g: number, b: number): string | null {
  const channels = [r, g, b];
  if (!channels.every((c) => Number.isInteger(c) && c >= 0 && c <= 65535)) return null;
  return `#${channels
    .map((c) => to8Bit(c).toString(16).padStart(2, "0"))
    .join("")
    .toUpperCase()}`;
}

// Seconds with millisecond precision, as the files write them: "352.84", "0.001", "12".
export function secondsText(seconds: number): string {
  return String(Math.round(seconds * 1000) / 1000);
}
