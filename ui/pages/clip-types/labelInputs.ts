// The labels section's rules: the check of a typed name and key, the questions asked before
// a delete, and a move up or down the list.
import type { Label, LabelGroup } from "../../data/labels";
import { checkHotkey, type Hotkey, type KeyHolder } from "../../lib/hotkeys";

export type NameInput = { name: string } | { refusal: string };

export function readName(text: string, what: "Group" | "Label"): NameInput {
  const name = text.trim();
  return name ? { name } : { refusal: `${what} name is required.` };
}

export type LabelInput = { name: string; hotkey: Hotkey | null } | { refusal: string };

// The trimmed name (checked first), then the key: one letter or digit, not a fixed shortcut,
// held neither by a clip type nor by another label.
export function readLabel(name: string, key: string, others: readonly KeyHolder[]): LabelInput {
  const named = readName(name, "Label");
  if ("refusal" in named) return named;
  const check = checkHotkey(key, others);
  if (!check.ok) return { refusal: check.message };
  return { name: named.name, hotkey: check.key };
}

// Every label key but `except`'s, named "Group: Label".
export function labelKeyHolders(
  groups: readonly LabelGroup[],
  labels: readonly Label[],
  except?: string,
): KeyHolder[] {
  return labels
    .filter((label) => label.id !== except && label.hotkey !== null)
    .map((label) => ({
      name: `${groups.find((g) => g.id === label.group_id)?.name ?? ""}: ${label.name}`,
      key: label.hotkey,
    }));
}

const clips = (count: number): string => (count === 1 ? "1 clip carries" : `${count} clips carry`);

export function deleteLabelQuestion(name: string, count: number): string {
  const effect =
    count === 0 ? "No clip carries it." : `${clips(count)} it; it will be removed from them.`;
  return `Are you sure you want to delete the label "${name}"?\n${effect}`;
}

export function deleteGroupQuestion(name: string, labelCount: number, count: number): string {
  const labels = labelCount === 1 ? "its label" : `its ${labelCount} labels`;
  const effect =
    count === 0
      ? "No clip carries any of them."
      : `${clips(count)} them; they will be removed from those clips.`;
  return `Are you sure you want to delete the group "${name}" and ${labels}?\n${effect}`;
}

// The ids in their new order after moving `id` one place up (-1) or down (+1); null when it
// cannot move that way.
export function moved(ids: readonly string[], id: string, by: -1 | 1): string[] | null {
  const from = ids.indexOf(id);
  const to = from + by;
  if (from < 0 || to < 0 || to >= ids.length) return null;
  const next = [...ids];
  [next[from], next[to]] = [next[to], next[from]];
  return next;
}
