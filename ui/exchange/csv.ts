// The shown clips as CSV for spreadsheets: RFC 4180 (every line ends in CR LF, a field with a
// comma, quote or line break is quoted and its quotes doubled), UTF-8 with a byte order mark
// so spreadsheet programs detect the encoding, and a header row. A text that a spreadsheet
// would run as a formula is written as text (csvTextField).
import { csvField, csvTextField } from "../lib/csvFields";
import type { ExchangeLabel } from "./timeline";

export interface CsvClip {
  videoName: string;
  typeName: string;
  start: number;
  end: number;
  note: string | null;
  labels: readonly ExchangeLabel[];
}

export const CSV_HEADER = [
  "Video",
  "Clip type",
  "Start (s)",
  "End (s)",
  "Duration (s)",
  "Start",
  "End",
  "Duration",
  "Note",
  "Labels",
];

export { csvField, csvTextField };

// Seconds with millisecond precision and a point, whatever the user's locale: "75.3".
export const csvSeconds = (seconds: number): string => String(Math.round(seconds * 1000) / 1000);

// h:mm:ss.mmm ("0:01:15.300"), rounded to the millisecond.
export function clockText(seconds: number): string {
  const negative = seconds < 0;
  const ms = Math.round(Math.abs(seconds) * 1000);
  const h = Math.floor(ms / 3_600_000);
  const m = Math.floor(ms / 60_000) % 60;
  const s = Math.floor(ms / 1000) % 60;
  const pad = (n: number, width: number) => String(n).padStart(width, "0");
  return `${negative ? "-" : ""}${h}:${pad(m, 2)}:${pad(s, 2)}.${pad(ms % 1000, 3)}`;
}

// Labels as one cell: "Outcome: Goal; counter".
export const labelsText = (labels: readonly ExchangeLabel[]): string =>
  labels.map((label) => (label.group ? `${label.group}: ${label.text}` : label.text)).join("; ");

export function writeCsv(clips: readonly CsvClip[]): string {
  const lines = [CSV_HEADER.map(csvTextField)];
  for (const clip of clips) {
    // From the rounded times, so that the columns agree to the millisecond.
    const duration = (Math.round(clip.end * 1000) - Math.round(clip.start * 1000)) / 1000;
    lines.push([
      csvTextField(clip.videoName),
      csvTextField(clip.typeName),
      ...[
        csvSeconds(clip.start),
        csvSeconds(clip.end),
        csvSeconds(duration),
        clockText(clip.start),
        clockText(clip.end),
        clockText(duration),
      ].map(csvField),
      csvTextField(clip.note ?? ""),
      csvTextField(labelsText(clip.labels)),
    ]);
  }
  return `\uFEFF${lines.map((fields) => fields.join(",")).join("\r\n")}\r\n`;
}
