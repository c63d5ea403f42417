// The clip type filter: a button with the filter label that opens a panel of check boxes.
import { memo, type ReactNode, useState } from "react";
import type { ClipType } from "../../data/clipTypes";
import { ChevronDownIcon } from "../../widgets/icons";
import { filterLabel, toggleType } from "../clips-shared/filter";

// "1 clip type selected", "2 clip types selected".
const selectedText = (count: number) =>
  `${count} ${count === 1 ? "clip type" : "clip types"} selected`;

interface FilterPanelProps {
  clipTypes: readonly ClipType[];
  selection: readonly number[];
  onSelection: (selection: number[]) => void;
  // The label check boxes, under the clip types.
  labelTicks?: ReactNode;
  // Names the ticked labels under the button.
  labelTicksText?: string;
}

export const FilterPanel = memo(function FilterPanel({
  clipTypes,
  selection,
  onSelection,
  labelTicks,
  labelTicksText,
}: FilterPanelProps) {
  const [open, setOpen] = useState(false);
  return (
    <div className="an-filter">
      <div className="an-caption">Filter</div>
      <button
        type="button"
        className="an-filter-button"
        data-testid="filter-button"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <span>{filterLabel(selection.length, clipTypes.length, selectedText)}</span>
        <ChevronDownIcon className={open ? "an-chevron an-chevron--open" : "an-chevron"} />
      </button>
      {labelTicksText ? (
        <div className="tv-label-badge" data-testid="label-filter-text">
          {labelTicksText}
        </div>
      ) : null}
      {open && (
        <div className="an-filter-panel" data-testid="filter-panel">
          <div className="an-filter-actions">
            <button
              type="button"
              className="an-link-button"
              onClick={() => onSelection(clipTypes.map((type) => type.id))}
            >
              All
            </button>
            <button type="button" className="an-link-button" onClick={() => onSelection([])}>
              Clear
            </button>
          </div>
          {clipTypes.map((type) => (
            <label key={type.id} className="an-filter-option">
              <input
                type="checkbox"
                checked={selection.includes(type.id)}
                onChange={(event) =>
                  onSelection(toggleType(selection, type.id, event.currentTarget.checked))
                }
              />
              <span>{type.name}</span>
            </label>
          ))}
          {labelTicks}
        </div>
      )}
    </div>
  );
});
