// The labels of the clip in the edit form: one toggle per label, by group; stored with the
// form's "Save".
import type { LabelSet } from "../../../data/labels";
import { pressLabel } from "./labelPress";

interface EditLabelsProps {
  set: LabelSet;
  chosen: readonly string[];
  onChange: (labelIds: string[]) => void;
}

export function EditLabels({ set, chosen, onChange }: EditLabelsProps) {
  if (set.labels.length === 0) return null;
  return (
    <div className="an-edit-labels" data-testid="edit-labels">
      {set.groups.map((group) => {
        const labels = set.labels.filter((label) => label.group_id === group.id);
        if (labels.length === 0) return null;
        return (
          <div key={group.id} className="an-labels-group">
            <span className="an-labels-group-name">{group.name}</span>
            {labels.map((label) => {
              const on = chosen.includes(label.id);
              return (
                <button
                  key={label.id}
                  type="button"
                  className={on ? "an-label an-label--on" : "an-label"}
                  aria-pressed={on}
                  style={group.color ? { borderColor: group.color } : undefined}
                  onClick={() => onChange(pressLabel(chosen, label, set).next)}
                >
                  {label.name}
                </button>
              );
            })}
          </div>
        );
      })}
    </div>
  );
}
