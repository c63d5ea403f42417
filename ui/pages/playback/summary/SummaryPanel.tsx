// The summary table: rows are the clip types with shown clips, columns the labels of one
// chosen group and "Total"; each cell the count and total length of its clips. A click on a
// cell filters the list to exactly those clips; a second click on it clears that again.
import { memo } from "react";
import type { LabelSet } from "../../../data/labels";
import { Select } from "../../../widgets/Select";
import { type Summary, summaryLength } from "../../clips-shared/summary";
import "./summary.css";

// The cell whose clips the list shows: a clip type and a label, or null for "Total".
export interface SummaryCellKey {
  typeId: number;
  labelId: string | null;
}

interface SummaryPanelProps {
  set: LabelSet;
  groupId: string;
  onGroup: (groupId: string) => void;
  summary: Summary;
  active: SummaryCellKey | null;
  onCell: (cell: SummaryCellKey) => void;
  onExport: () => void;
}

export const SummaryPanel = memo(function SummaryPanel({
  set,
  groupId,
  onGroup,
  summary,
  active,
  onCell,
  onExport,
}: SummaryPanelProps) {
  const isActive = (typeId: number, labelId: string | null) =>
    active !== null && active.typeId === typeId && active.labelId === labelId;
  return (
    <div className="pb-summary" data-testid="summary">
      <div className="pb-summary-bar">
        <span>Columns:</span>
        <Select
          boxClassName="pb-summary-group"
          className="pb-list"
          aria-label="Summary group"
          value={groupId}
          onChange={(event) => onGroup(event.currentTarget.value)}
        >
          <option value="">Total only</option>
          {set.groups.map((group) => (
            <option key={group.id} value={group.id}>
              {group.name}
            </option>
          ))}
        </Select>
        <span className="pb-spacer" />
        <button
          type="button"
          className="pb-row-button"
          onClick={onExport}
          aria-label="Export CSV of the summary"
          title="Export CSV of the summary"
        >
          Export CSV
        </button>
      </div>
      {summary.rows.length === 0 ? (
        <p className="pb-summary-empty">No clips to count</p>
      ) : (
        <table className="pb-summary-table">
          <thead>
            <tr>
              <th>Clip type</th>
              {summary.columns.map((label) => (
                <th key={label.id}>{label.name}</th>
              ))}
              <th>Total</th>
            </tr>
          </thead>
          <tbody>
            {summary.rows.map((row) => (
              <tr key={row.typeId}>
                <th scope="row">{row.typeName}</th>
                {[...row.cells, row.total].map((cell, i) => {
                  const labelId = i < summary.columns.length ? summary.columns[i].id : null;
                  const on = isActive(row.typeId, labelId);
                  return (
                    <td key={labelId ?? "total"}>
                      <button
                        type="button"
                        className={on ? "pb-summary-cell pb-summary-cell--on" : "pb-summary-cell"}
                        data-testid="summary-cell"
                        aria-pressed={on}
                        disabled={cell.count === 0 && !on}
                        onClick={() => onCell({ typeId: row.typeId, labelId })}
                      >
                        <span className="pb-summary-count">{cell.count}</span>
                        <span className="pb-summary-length">{summaryLength(cell.seconds)}</span>
                      </button>
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
});
