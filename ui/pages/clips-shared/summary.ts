// The summary table of the playback page: per clip type (rows) the shown clips carrying each
// label of one group (columns) and all of the type's shown clips ("Total"), as a count and a
// total length; and the same numbers as CSV.
import type { ClipLabels, Label } from "../../data/labels";
import { csvTextField } from "../../lib/csvFields";

export interface SummaryCell {
  count: number;
  // Total length in seconds.
  seconds: number;
}

export interface SummaryRow {
  typeId: number;
  typeName: string;
  // One per column, in column order.
  cells: SummaryCell[];
  total: SummaryCell;
}

export interface Summary {
  columns: readonly Label[];
  rows: SummaryRow[];
}

interface Counted {
  id: string;
  clip_type_id: number;
  start: number;
  end: number;
}

// Rows for the clip types that have shown clips, in clip type order. A clip carrying two
// labels of the group (a group may allow several) counts in both columns, once in "Total".
export function summarize(
  shown: readonly Counted[],
  clipTypes: readonly { id: number; name: string }[],
  columns: readonly Label[],
  labelsOf: ClipLabels,
): Summary {
  const column = new Map(columns.map((label, i) => [label.id, i]));
  const byType = new Map<number, SummaryRow>();
  for (const type of clipTypes) {
    byType.set(type.id, {
      typeId: type.id,
      typeName: type.name,
      cells: columns.map(() => ({ count: 0, seconds: 0 })),
      total: { count: 0, seconds: 0 },
    });
  }
  for (const clip of shown) {
    const row = byType.get(clip.clip_type_id);
    if (!row) continue;
    const length = clip.end - clip.start;
    row.total.count += 1;
    row.total.seconds += length;
    for (const labelId of labelsOf.get(clip.id) ?? []) {
      const at = column.get(labelId);
      if (at === undefined) continue;
      row.cells[at].count += 1;
      row.cells[at].seconds += length;
    }
  }
  return { columns, rows: [...byType.values()].filter((row) => row.total.count > 0) };
}

// A cell's length as minutes and seconds ("0:00", "3:07", "75:30"), rounded to the second.
export function summaryLength(seconds: number): string {
  const whole = Math.round(Math.max(0, seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}

// One CSV field: a number as it stands, a name as text even where it looks like a formula.
const csvField = (value: string | number): string =>
  typeof value === "number" ? String(value) : csvTextField(value);

const csvSeconds = (seconds: number): number => Math.round(seconds * 100) / 100;

// The table as CSV: a header line, then one line per row; each column (and "Total") as a
// count and a length in seconds (to the hundredth). Lines end with CR LF.
export function summaryCsv(summary: Summary, groupName: string): string {
  const names = [...summary.columns.map((label) => label.name), "Total"];
  const header = [
    groupName === "" ? "Clip type" : `Clip type / ${groupName}`,
    ...names.flatMap((name) => [`${name} clips`, `${name} seconds`]),
  ];
  const lines = [header.map(csvField).join(",")];
  for (const row of summary.rows) {
    const cells = [...row.cells, row.total];
    lines.push(
      [row.typeName, ...cells.flatMap((cell) => [cell.count, csvSeconds(cell.seconds)])]
        .map(csvField)
        .join(","),
    );
  }
  return `${lines.join("\r\n")}\r\n`;
}
