// The label groups and labels (read once per page visit) and the labels of the page's clips
// (read again with the clips). Labels that cannot be read leave the page without label
// choices; it works on as before.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import {
  type ClipLabels,
  type Label,
  type LabelSet,
  listLabelsOrNone,
  NO_LABELS,
} from "../../data/labels";
import { useOnlyLatestRequest } from "../../hooks/useOnlyLatestRequest";

export interface PageLabels {
  set: LabelSet;
  labelsOf: ClipLabels;
  // Each clip's labels in label order; the same array while the clip's labels stay.
  labelList(clipId: string): readonly Label[];
  reload(): void;
  // Changes one clip's labels at once, ahead of the write.
  patch(clipId: string, labelIds: readonly string[]): void;
}

const NONE: readonly Label[] = [];

export function useLabels(loadClipLabels: () => Promise<Map<string, string[]>>): PageLabels {
  const [set, setSet] = useState<LabelSet>(NO_LABELS);
  const [labelsOf, setLabelsOf] = useState<ClipLabels>(() => new Map());
  const latest = useOnlyLatestRequest();

  useEffect(() => {
    let live = true;
    listLabelsOrNone().then((read) => {
      if (live) setSet(read);
    });
    return () => {
      live = false;
    };
  }, []);

  const reload = useCallback(() => {
    const isLatest = latest();
    loadClipLabels()
      .then((map) => {
        if (isLatest()) setLabelsOf(map);
      })
      .catch((error) => console.error("Clip labels load error:", error));
  }, [loadClipLabels, latest]);

  useEffect(() => {
    reload();
  }, [reload]);

  const patch = useCallback(
    (clipId: string, labelIds: readonly string[]) => {
      latest();
      setLabelsOf((old) => new Map(old).set(clipId, [...labelIds]));
    },
    [latest],
  );

  // A clip whose labels did not change keeps its array, so its card is not drawn again.
  const previous = useRef(new Map<string, readonly Label[]>());
  const lists = useMemo(() => {
    const map = new Map<string, readonly Label[]>();
    for (const [clipId, ids] of labelsOf) {
      const carried = set.labels.filter((label) => ids.includes(label.id));
      if (carried.length === 0) continue;
      const held = previous.current.get(clipId);
      const same =
        held !== undefined &&
        held.length === carried.length &&
        held.every((label, i) => label === carried[i]);
      map.set(clipId, same ? held : carried);
    }
    previous.current = map;
    return map;
  }, [labelsOf, set]);
  const labelList = useCallback((clipId: string) => lists.get(clipId) ?? NONE, [lists]);

  return { set, labelsOf, labelList, reload, patch };
}
