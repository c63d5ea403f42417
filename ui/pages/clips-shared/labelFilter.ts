// The label part of the clip filter of the analysis and playback pages: per group the ticked
// labels. A clip passes when, in every group with a tick, it carries at least one of the
// ticked labels; a group without ticks asks nothing.
import type { ClipLabels } from "../../data/labels";

// Group id → the ticked label ids of that group.
export type LabelTicks = Readonly<Record<string, readonly string[]>>;

export const NO_TICKS: LabelTicks = {};

export interface LabelChoice {
  ticks: LabelTicks;
  // Each clip's labels.
  labelsOf: ClipLabels;
}

// The ticked labels of the groups that have any.
export function tickedGroups(ticks: LabelTicks): (readonly string[])[] {
  return Object.values(ticks).filter((labels) => labels.length > 0);
}

export function passesLabels(
  clipLabels: readonly string[] | undefined,
  groups: readonly (readonly string[])[],
): boolean {
  return groups.every((ticked) => ticked.some((label) => clipLabels?.includes(label) ?? false));
}

// A label's check box: ticked labels are added at the end of their group, unticked removed.
export function toggleLabelTick(ticks: LabelTicks, groupId: string, labelId: string): LabelTicks {
  const group = ticks[groupId] ?? [];
  const next = group.includes(labelId) ? group.filter((id) => id !== labelId) : [...group, labelId];
  return { ...ticks, [groupId]: next };
}

export const tickCount = (ticks: LabelTicks): number =>
  Object.values(ticks).reduce((sum, labels) => sum + labels.length, 0);
