// The analysis page's file actions: the shown clips of its video, with their labels, to a
// timeline file or CSV, and a timeline file onto the video.
import { useState } from "react";
import type { Clip } from "../../data/clips";
import type { ClipType } from "../../data/clipTypes";
import { exportCsv, exportTimelines } from "../../exchange/flows";
import { nativeExchange } from "./nativeExchange";
import { exchangeLabelsOf, type ShownLabels } from "./pageLabels";
import { type TimelineImport, useTimelineImport } from "./useTimelineImport";

interface AnalysisExchangeInput {
  videoId: string;
  videoName: string;
  clipTypes: readonly ClipType[];
  shown: readonly Clip[];
  colorOf: (clipTypeId: number) => string | undefined;
  labels: ShownLabels;
  duration: () => number;
  imported: () => void;
}

export function useTimelineExchange(input: AnalysisExchangeInput): {
  busy: boolean;
  exportTimeline: () => void;
  exportCsv: () => void;
  importer: TimelineImport;
} {
  const [exporting, setExporting] = useState(false);
  const importer = useTimelineImport(input.videoId, input.duration, input.imported);
  const busy = exporting || importer.busy;
  const labelsOf = exchangeLabelsOf(input.labels);

  const run = (work: () => Promise<unknown>) => {
    if (busy) return;
    setExporting(true);
    work().finally(() => setExporting(false));
  };

  return {
    busy,
    importer,
    exportTimeline: () =>
      run(() =>
        exportTimelines(
          nativeExchange,
          [
            {
              name: input.videoName,
              clips: input.shown.map((clip) => ({ ...clip, labels: labelsOf(clip.id) })),
            },
          ],
          input.clipTypes,
          input.colorOf,
        ),
      ),
    exportCsv: () =>
      run(() =>
        exportCsv(
          nativeExchange,
          input.shown.map((clip) => ({
            videoName: input.videoName,
            typeName: clip.type_name,
            start: clip.start,
            end: clip.end,
            note: clip.note,
            labels: labelsOf(clip.id),
          })),
          input.videoName,
        ),
      ),
  };
}
