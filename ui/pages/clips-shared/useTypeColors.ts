// The colour each clip type is shown in, for pages that show clips but do not tag them: the
// type's own colour, or the one of its place in the clip type order.
import { useCallback, useEffect, useMemo, useState } from "react";
import { codesForTypes, listCodeRowsOrNone } from "../../data/clipTypeCodes";

export function useTypeColors(
  clipTypes: readonly { id: number }[],
): (clipTypeId: number) => string | undefined {
  const [rows, setRows] = useState<Record<string, unknown>[]>([]);
  useEffect(() => {
    let live = true;
    listCodeRowsOrNone().then((read) => {
      if (live) setRows(read);
    });
    return () => {
      live = false;
    };
  }, []);
  const colors = useMemo(
    () => new Map(codesForTypes(clipTypes, rows).map((code) => [code.clipTypeId, code.shownColor])),
    [clipTypes, rows],
  );
  return useCallback((id: number) => colors.get(id), [colors]);
}
