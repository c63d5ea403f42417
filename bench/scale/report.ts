// The scale benchmark's figures: medians and 95th percentiles, the goals they are held to, and
// the table printed at the end of a run.

export interface Stats {
  median: number;
  p95: number;
  max: number;
  n: number;
}

// Nearest rank: the value below which the share `q` of the samples lie.
export function stats(values: readonly number[]): Stats {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
  return { median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1], n: sorted.length };
}

export interface Goal {
  // The median with the large season must be at most this many milliseconds (or MB).
  atMost: number;
  unit: "ms" | "MB";
  // The large season's median must be within this many times the small one's.
  ratio?: number;
}

export interface Row {
  name: string;
  // Samples per size ("small", "large"); a size left out was not measured.
  small?: readonly number[];
  large?: readonly number[];
  goal?: Goal;
}

export const fmt = (value: number): string =>
  value >= 100 ? value.toFixed(0) : value >= 10 ? value.toFixed(1) : value.toFixed(2);

function cell(samples: readonly number[] | undefined, withP95: boolean): string {
  if (!samples || samples.length === 0) return "-";
  const s = stats(samples);
  return withP95 && s.n > 1 ? `${fmt(s.median)} / ${fmt(s.p95)}` : fmt(s.median);
}

// PASS when every goal the row has is met by what was measured; "-" when the large season was
// not measured.
export function verdict(row: Row): string {
  if (!row.goal) return "";
  if (!row.large || row.large.length === 0) return "-";
  const large = stats(row.large).median;
  let pass = large <= row.goal.atMost;
  if (row.goal.ratio !== undefined && row.small && row.small.length > 0) {
    pass &&= large <= row.goal.ratio * stats(row.small).median;
  }
  return pass ? "PASS" : "FAIL";
}

function goalText(goal: Goal | undefined): string {
  if (!goal) return "";
  const limit = `≤ ${goal.atMost} ${goal.unit}`;
  return goal.ratio === undefined ? limit : `${limit}, ≤ ${goal.ratio}×`;
}

// One line per row: small and large medians (with the 95th percentile where there are several
// samples), the ratio of the medians, the goal and the verdict.
export function table(rows: readonly Row[], sizes: { small: string; large: string }): string[] {
  const header = ["figure", sizes.small, sizes.large, "ratio", "goal", "result"];
  const lines = rows.map((row) => {
    const withP95 = (row.large?.length ?? row.small?.length ?? 0) > 1;
    const small = row.small?.length ? stats(row.small).median : undefined;
    const large = row.large?.length ? stats(row.large).median : undefined;
    const ratio =
      small !== undefined && large !== undefined && small > 0
        ? `${(large / small).toFixed(2)}×`
        : "-";
    return [
      row.name,
      cell(row.small, withP95),
      cell(row.large, withP95),
      ratio,
      goalText(row.goal),
      verdict(row),
    ];
  });
  const widths = header.map((_, i) =>
    Math.max(...[header, ...lines].map((line) => line[i].length)),
  );
  const join = (line: string[]) =>
    line
      .map((text, i) => (i === 0 ? text.padEnd(widths[i]) : text.padStart(widths[i])))
      .join("  ")
      .trimEnd();
  return [join(header), ...lines.map(join)];
}
