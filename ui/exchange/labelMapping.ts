// Labels between the database and the exchange files. Going out, each label a clip carries is
// written with its group's name. Coming in, a file's label is put on the clip only when a
// stored label answers to it; labels are never created by an import, and a label that is not
// put on the clip is kept aside with the reason, for the preview to list.
import type { Label, LabelGroup, LabelSet } from "../data/labels";
import type { ExchangeLabel } from "./timeline";

// A clip's labels (in label order) as the files carry them: every stored label has a group.
export function exchangeLabels(
  labels: readonly Label[],
  groups: readonly LabelGroup[],
): ExchangeLabel[] {
  const names = new Map(groups.map((group) => [group.id, group.name]));
  const out: ExchangeLabel[] = [];
  for (const label of labels) {
    const group = names.get(label.group_id);
    if (group !== undefined) out.push({ group, text: label.name });
  }
  return out;
}

export const LABEL_REASONS = {
  notFound: "no such label",
  ambiguous: "labels of that name are in several groups",
  oneOfGroup: "its group takes one label per clip",
} as const;

export type LabelReason = (typeof LABEL_REASONS)[keyof typeof LABEL_REASONS];

// How a file's label reads in the preview: "Outcome: Goal", or "counter" without a group.
export const exchangeLabelText = (label: ExchangeLabel): string =>
  label.group === null ? label.text : `${label.group}: ${label.text}`;

const fold = (text: string) => text.toLowerCase();

// The one label among `candidates` named `name`: letter for letter first, else ignoring case
// when that leaves exactly one; null when none or several fit.
function byName(candidates: readonly Label[], name: string): Label | null | "several" {
  const exact = candidates.filter((label) => label.name === name);
  if (exact.length === 1) return exact[0];
  if (exact.length > 1) return "several";
  const folded = candidates.filter((label) => fold(label.name) === fold(name));
  if (folded.length === 1) return folded[0];
  return folded.length > 1 ? "several" : null;
}

// Finds the stored label a file's label names. A label with a group names its group and its
// text (each letter for letter, else ignoring case when that is unambiguous); one without a
// group is the stored label of that text when only one group holds such a label.
export function labelFinder(
  set: LabelSet,
): (label: ExchangeLabel) => { label: Label } | { reason: LabelReason } {
  const labelsOf = new Map<string, Label[]>(set.groups.map((group) => [group.id, []]));
  for (const label of set.labels) labelsOf.get(label.group_id)?.push(label);
  const cache = new Map<string, { label: Label } | { reason: LabelReason }>();
  const find = (wanted: ExchangeLabel): { label: Label } | { reason: LabelReason } => {
    let candidates: readonly Label[] = set.labels;
    if (wanted.group !== null) {
      const groupName = wanted.group;
      const exact = set.groups.filter((group) => group.name === groupName);
      const groups = exact.length
        ? exact
        : set.groups.filter((group) => fold(group.name) === fold(groupName));
      if (groups.length !== 1) return { reason: LABEL_REASONS.notFound };
      candidates = labelsOf.get(groups[0].id) ?? [];
    }
    const found = byName(candidates, wanted.text);
    if (found === null) return { reason: LABEL_REASONS.notFound };
    if (found === "several") return { reason: LABEL_REASONS.ambiguous };
    return { label: found };
  };
  return (wanted) => {
    // A unit separator cannot appear in a label read from a file.
    const key = `${wanted.group ?? ""}\u001F${wanted.group === null ? "-" : "+"}${wanted.text}`;
    let answer = cache.get(key);
    if (!answer) {
      answer = find(wanted);
      cache.set(key, answer);
    }
    return answer;
  };
}

export interface UnmappedLabel {
  label: ExchangeLabel;
  reason: LabelReason;
}

// The stored labels one clip's file labels name, in the file's order and each once; in a
// group that takes one label per clip the first named wins. The rest come back with the reason.
export function mapClipLabels(
  labels: readonly ExchangeLabel[],
  find: ReturnType<typeof labelFinder>,
  groups: readonly LabelGroup[],
): { ids: string[]; unmapped: UnmappedLabel[] } {
  const several = new Set(groups.filter((group) => group.several).map((group) => group.id));
  const ids: string[] = [];
  const filled = new Set<string>();
  const unmapped: UnmappedLabel[] = [];
  for (const label of labels) {
    const found = find(label);
    if ("reason" in found) {
      unmapped.push({ label, reason: found.reason });
      continue;
    }
    const { id, group_id } = found.label;
    if (ids.includes(id)) continue;
    if (!several.has(group_id) && filled.has(group_id)) {
      unmapped.push({ label, reason: LABEL_REASONS.oneOfGroup });
      continue;
    }
    filled.add(group_id);
    ids.push(id);
  }
  return { ids, unmapped };
}
