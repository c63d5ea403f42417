// The summary's state on the playback page: open or not, the group whose labels are the
// columns, the cell whose clips the list shows (and the filter from before it), and the CSV
// export of the numbers.
import { type Dispatch, useCallback, useMemo, useState } from "react";
import type { ProjectClip } from "../../../data/clips";
import type { ClipLabels, LabelSet } from "../../../data/labels";
import { errorText, writeTextFile } from "../../../native/commands";
import { messageBox, saveFileDialog } from "../../../widgets/dialogs";
import { filterClips } from "../../clips-shared/filter";
import type { LabelTicks } from "../../clips-shared/labelFilter";
import { summarize, summaryCsv } from "../../clips-shared/summary";
import type { ArrangeAction, Arrangement } from "../model/arrangement";
import type { SummaryCellKey } from "./SummaryPanel";

export const SAVE_SUMMARY_OPTIONS = {
  title: "Save Summary",
  defaultPath: "summary.csv",
  filters: [{ name: "CSV", extensions: ["csv"] }],
};

interface ActiveCell extends SummaryCellKey {
  // The filter before the cell's click, which a second click brings back.
  before: { filter: number[]; labelTicks: LabelTicks };
}

export function useSummary(
  arrangement: Arrangement,
  shown: readonly ProjectClip[],
  set: LabelSet,
  dispatch: Dispatch<ArrangeAction>,
) {
  const [open, setOpen] = useState(false);
  const [chosenGroup, setGroup] = useState<string | null>(null);
  const [cell, setCell] = useState<ActiveCell | null>(null);
  // The first group until the user picks one ("" for the totals alone).
  const groupId = chosenGroup ?? set.groups[0]?.id ?? "";
  const group = set.groups.find((g) => g.id === groupId);
  const columns = useMemo(
    () => set.labels.filter((label) => label.group_id === groupId),
    [set, groupId],
  );

  // While a cell's clips are shown, the table keeps counting what was shown before the
  // click, so every cell stays there to be clicked.
  // Counted only while the table is open: a closed summary costs nothing on a hide or a
  // filter change.
  const counted = useMemo(() => {
    if (!open) return [];
    if (!cell) return shown;
    return filterClips(arrangement.clips, cell.before.filter, arrangement.hidden, {
      ticks: cell.before.labelTicks,
      labelsOf: arrangement.labelsOf,
    });
  }, [open, cell, shown, arrangement.clips, arrangement.hidden, arrangement.labelsOf]);
  const summary = useMemo(
    () => summarize(counted, arrangement.clipTypes, columns, arrangement.labelsOf as ClipLabels),
    [counted, arrangement.clipTypes, columns, arrangement.labelsOf],
  );

  const clickCell = (key: SummaryCellKey) => {
    if (cell && cell.typeId === key.typeId && cell.labelId === key.labelId) {
      dispatch({ type: "filterSet", ...cell.before });
      setCell(null);
      return;
    }
    const before = cell?.before ?? {
      filter: arrangement.filter,
      labelTicks: arrangement.labelTicks,
    };
    const labelTicks =
      key.labelId === null ? before.labelTicks : { ...before.labelTicks, [groupId]: [key.labelId] };
    dispatch({ type: "filterSet", filter: [key.typeId], labelTicks });
    setCell({ ...key, before });
  };

  // A change made in the filter controls keeps what the cell set, but the cell is no longer
  // what the list shows.
  const filterChanged = useCallback(() => setCell(null), []);

  const exportCsv = async () => {
    try {
      const path = await saveFileDialog(SAVE_SUMMARY_OPTIONS);
      if (typeof path !== "string" || path === "") return;
      await writeTextFile(path, summaryCsv(summary, group?.name ?? ""));
      messageBox("Summary saved.");
    } catch (error) {
      console.error("Summary export error:", error);
      messageBox(`Summary export failed: ${errorText(error)}`);
    }
  };

  return {
    open,
    toggle: () => setOpen((was) => !was),
    groupId,
    // Other columns: a cell's filter is given up first.
    setGroup: (id: string) => {
      if (cell) dispatch({ type: "filterSet", ...cell.before });
      setGroup(id);
      setCell(null);
    },
    summary,
    cell: cell as SummaryCellKey | null,
    clickCell,
    filterChanged,
    exportCsv,
  };
}
