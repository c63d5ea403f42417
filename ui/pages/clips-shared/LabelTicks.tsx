// The label part of a filter panel: per group, one check box per label. Within a group any
// ticked label lets a clip through; across groups, all must.
import type { LabelSet } from "../../data/labels";
import type { LabelTicks as Ticks } from "./labelFilter";
import "./labelChips.css";

interface LabelTicksProps {
  set: LabelSet;
  ticks: Ticks;
  onToggle: (groupId: string, labelId: string) => void;
  onClear: () => void;
}

export function LabelTicks({ set, ticks, onToggle, onClear }: LabelTicksProps) {
  if (set.labels.length === 0) return null;
  return (
    <div className="tv-label-ticks" data-testid="label-ticks">
      <div className="tv-label-ticks-head">
        <span>Labels</span>
        <button type="button" className="tv-label-ticks-clear" onClick={onClear}>
          Any label
        </button>
      </div>
      {set.groups.map((group) => {
        const labels = set.labels.filter((label) => label.group_id === group.id);
        if (labels.length === 0) return null;
        return (
          <fieldset key={group.id} className="tv-label-ticks-group">
            <legend>{group.name}</legend>
            {labels.map((label) => (
              <label key={label.id} className="tv-label-tick">
                <input
                  type="checkbox"
                  checked={ticks[group.id]?.includes(label.id) ?? false}
                  onChange={() => onToggle(group.id, label.id)}
                />
                {label.name}
              </label>
            ))}
          </fieldset>
        );
      })}
    </div>
  );
}

// "Labels: Left · Goal" beside the filter button while labels are ticked.
export function tickedLabelsText(set: LabelSet, ticks: Ticks): string {
  const names = set.labels
    .filter((label) => ticks[label.group_id]?.includes(label.id))
    .map((label) => label.name);
  return names.length === 0 ? "" : `Labels: ${names.join(" · ")}`;
}
