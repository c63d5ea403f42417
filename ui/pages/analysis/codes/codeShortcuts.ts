// The analysis page's own keys for the "Keyboard shortcuts" panel: each clip type's code key
// and each label's key, in the order of their panels.
import type { TypeCode } from "../../../data/clipTypeCodes";
import type { LabelSet } from "../../../data/labels";
import { hotkeyLabel } from "../../../lib/hotkeys";
import type { ShortcutRow } from "../../../widgets/player/transportKeys";

const seconds = (value: number) => `${value} s`;

export function codeShortcutRows(
  codes: readonly TypeCode[],
  typeName: (clipTypeId: number) => string | undefined,
  labels: LabelSet,
): ShortcutRow[] {
  const rows: ShortcutRow[] = [];
  for (const code of codes) {
    const name = typeName(code.clipTypeId);
    if (code.hotkey === null || name === undefined) continue;
    rows.push({
      keys: hotkeyLabel(code.hotkey),
      does:
        code.mode === "toggle"
          ? `Start, then end, a clip of ${name}`
          : `Tag ${name}: ${seconds(code.lead)} before, ${seconds(code.lag)} after`,
    });
  }
  const groups = new Map(labels.groups.map((group) => [group.id, group.name]));
  for (const label of labels.labels) {
    if (label.hotkey === null) continue;
    const group = groups.get(label.group_id);
    rows.push({
      keys: hotkeyLabel(label.hotkey),
      does: `${group ? `${group}: ` : ""}${label.name} on the newest clip (again: off)`,
    });
  }
  return rows;
}
