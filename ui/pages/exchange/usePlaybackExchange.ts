// The playback page's file actions: the shown list, in its order and with its labels, to
// timeline files (one per video or one with every clip, as the user picks) or to CSV.
import { useState } from "react";
import type { ProjectClip } from "../../data/clips";
import type { ClipType } from "../../data/clipTypes";
import { exportCsv, exportShownList } from "../../exchange/flows";
import { nativeExchange } from "./nativeExchange";
import { exchangeLabelsOf, type ShownLabels } from "./pageLabels";

// The name offered for a file that holds the clips of several videos.
const ALL_CLIPS_NAME = "Competition clips";

export function usePlaybackExchange(
  shown: readonly ProjectClip[],
  clipTypes: readonly ClipType[],
  colorOf: (clipTypeId: number) => string | undefined,
  labels: ShownLabels,
): { busy: boolean; exportTimeline: () => void; exportCsv: () => void } {
  const [busy, setBusy] = useState(false);
  const run = (work: () => Promise<unknown>) => {
    if (busy) return;
    setBusy(true);
    work().finally(() => setBusy(false));
  };
  const labelsOf = exchangeLabelsOf(labels);
  return {
    busy,
    exportTimeline: () =>
      run(() =>
        exportShownList(
          nativeExchange,
          shown.map((clip) => ({ ...clip, labels: labelsOf(clip.id) })),
          ALL_CLIPS_NAME,
          clipTypes,
          colorOf,
        ),
      ),
    exportCsv: () =>
      run(() =>
        exportCsv(
          nativeExchange,
          shown.map((clip) => ({
            videoName: clip.video_name,
            typeName: clip.type_name,
            start: clip.start,
            end: clip.end,
            note: clip.note,
            labels: labelsOf(clip.id),
          })),
          ALL_CLIPS_NAME,
        ),
      ),
  };
}
