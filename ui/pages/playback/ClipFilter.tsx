// The clip type filter: its button, and the panel of check boxes while it is open.
import type { ReactNode } from "react";
import type { ClipType } from "../../data/clipTypes";
import { filterLabel } from "../clips-shared/filter";

// "2 selected".
const selectedText = (count: number) => `${count} selected`;

export function FilterButton({
  selectedCount,
  typeCount,
  open,
  onToggle,
}: {
  selectedCount: number;
  typeCount: number;
  open: boolean;
  onToggle: () => void;
}) {
  return (
    <button
      type="button"
      className="pb-row-button pb-filter-button"
      aria-expanded={open}
      onClick={onToggle}
    >
      Filter: {filterLabel(selectedCount, typeCount, selectedText)}{" "}
      <span aria-hidden="true">▾</span>
    </button>
  );
}

export interface FilterPanelProps {
  clipTypes: readonly ClipType[];
  selected: readonly number[];
  onAll: () => void;
  onClear: () => void;
  onToggleType: (typeId: number) => void;
  // The label check boxes, under the clip types.
  children?: ReactNode;
}

export function FilterPanel({
  clipTypes,
  selected,
  onAll,
  onClear,
  onToggleType,
  children,
}: FilterPanelProps) {
  return (
    <div className="pb-filter-panel" data-testid="filter-panel">
      <div className="pb-filter-actions">
        <button type="button" className="pb-row-button" onClick={onAll}>
          All
        </button>
        <button type="button" className="pb-row-button" onClick={onClear}>
          Clear
        </button>
      </div>
      <div className="pb-filter-types">
        {clipTypes.map((type) => (
          <label key={type.id} className="pb-filter-type">
            <input
              type="checkbox"
              checked={selected.includes(type.id)}
              onChange={() => onToggleType(type.id)}
            />
            {type.name}
          </label>
        ))}
      </div>
      {children}
    </div>
  );
}
