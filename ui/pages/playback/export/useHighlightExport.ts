// The export controls' state: quality and subtitles (kept while the page stays open), and
// the progress of a running export.
import { useCallback, useRef, useState } from "react";
import type { ProjectClip } from "../../../data/clips";
import { saveFileDialog } from "../../../widgets/dialogs";
import { defaultCoreDeps } from "../../videos-shared/streamUrl";
import {
  type ExportDeps,
  type ExportProgress,
  type ExportQuality,
  exportHighlight,
} from "./exportFlow";

const browserDeps: ExportDeps = {
  ...defaultCoreDeps,
  saveDialog: saveFileDialog,
  setInterval: (tick, ms) => window.setInterval(tick, ms),
  clearInterval: (timer) => window.clearInterval(timer as number),
  wait: (ms) => new Promise((resolve) => window.setTimeout(resolve, ms)),
};

export function useHighlightExport() {
  const [quality, setQuality] = useState<ExportQuality>("1080p");
  const [includeNotes, setIncludeNotes] = useState(false);
  const [progress, setProgress] = useState<ExportProgress>({ exporting: false, progress: 0 });
  // From the press until the end, including the time the save dialog is open, so a second
  // press cannot start a second export.
  const busy = useRef(false);

  const start = useCallback(
    async (shown: readonly ProjectClip[]) => {
      if (busy.current) return;
      busy.current = true;
      try {
        await exportHighlight(shown, { quality, includeNotes }, browserDeps, setProgress);
      } finally {
        busy.current = false;
      }
    },
    [quality, includeNotes],
  );

  return { quality, setQuality, includeNotes, setIncludeNotes, ...progress, start };
}
