// A clip's labels as small chips, each in its group's colour.
import { memo } from "react";
import type { Label, LabelGroup } from "../../data/labels";
import "./labelChips.css";

export const LabelChips = memo(function LabelChips({
  labels,
  groups,
}: {
  labels: readonly Label[];
  groups: readonly LabelGroup[];
}) {
  if (labels.length === 0) return null;
  return (
    <span className="tv-label-chips" data-testid="clip-labels">
      {labels.map((label) => {
        const color = groups.find((group) => group.id === label.group_id)?.color;
        return (
          <span
            key={label.id}
            className="tv-label-chip"
            data-testid="clip-label"
            style={color ? { borderColor: color } : undefined}
          >
            {label.name}
          </span>
        );
      })}
    </span>
  );
});
