// One button per label, by group, beside the tagging bar: a press (or the label's key) puts
// the label on the chosen clip (the card or bar last chosen, the clip just stored, or the
// video's newest), or takes it off again.
import type { CSSProperties } from "react";
import type { ClipLabels, LabelSet } from "../../../data/labels";
import { hotkeyLabel } from "../../../lib/hotkeys";
import { stretchText } from "../codes/codeRules";
import type { LabelPanelState } from "./useLabelPanel";
import "./labelPanel.css";

interface LabelPanelProps {
  set: LabelSet;
  labelsOf: ClipLabels;
  panel: LabelPanelState;
}

export function LabelPanel({ set, labelsOf, panel }: LabelPanelProps) {
  if (set.labels.length === 0) return null;
  const { target } = panel;
  const carried = target ? (labelsOf.get(target.id) ?? []) : [];
  return (
    <div className="an-labels" data-testid="label-panel">
      <div className="an-labels-target" data-testid="label-target">
        {target
          ? `Labels for ${target.clip ? stretchText(target.clip.type_name, target.clip) : "the new clip"}`
          : "Labels: no clip stored yet"}
        {panel.status ? (
          <span className="an-labels-status" role="status" data-testid="label-status">
            {panel.status}
          </span>
        ) : null}
      </div>
      {set.groups.map((group) => {
        const labels = set.labels.filter((label) => label.group_id === group.id);
        if (labels.length === 0) return null;
        return (
          <div key={group.id} className="an-labels-group">
            <span className="an-labels-group-name">{group.name}</span>
            {labels.map((label) => {
              const key = hotkeyLabel(label.hotkey);
              const on = carried.includes(label.id);
              return (
                <button
                  key={label.id}
                  type="button"
                  className={on ? "an-label an-label--on" : "an-label"}
                  data-testid="label-button"
                  aria-pressed={on}
                  disabled={!target}
                  title={
                    key ? `${group.name}: ${label.name} (${key})` : `${group.name}: ${label.name}`
                  }
                  style={
                    group.color
                      ? ({ "--an-label-colour": group.color } as CSSProperties)
                      : undefined
                  }
                  // The button must not keep the focus: Space would press it again.
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => panel.press(label)}
                >
                  {label.name}
                  {key ? <kbd className="an-code-key">{key}</kbd> : null}
                </button>
              );
            })}
          </div>
        );
      })}
    </div>
  );
}
