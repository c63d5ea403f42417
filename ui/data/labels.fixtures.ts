// Label groups and labels as the tests build them: only what a test varies is given, the rest
// (order, colour, key) is left at its plainest.
import type { Label, LabelGroup } from "./labels";

export const labelGroup = (id: string, name: string, several = false): LabelGroup => ({
  id,
  name,
  sort_order: 0,
  color: null,
  several,
});

export const label = (id: string, group_id: string, name: string): Label => ({
  id,
  group_id,
  name,
  sort_order: 0,
  hotkey: null,
});
