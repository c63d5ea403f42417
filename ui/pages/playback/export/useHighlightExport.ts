// The export controls' state: quality and subtitles (remembered per competition), the
// progress of a running export, and the way to stop it.
import { useCallback, useRef, useState } from "react";
import type { ProjectClip } from "../../../data/clips";
import type { ClipDrawings } from "../../../data/drawings";
import { useSyncedState } from "../../../hooks/useSyncedState";
import { bridgeEvents } from "../../../native/commands";
import { saveFileDialog } from "../../../widgets/dialogs";
import { drawingPngBase64, paintSizeFor } from "../../../widgets/drawing/picture";
import { videoFactsOf } from "../../../widgets/player/videoFacts";
import { defaultCoreDeps } from "../../videos-shared/streamUrl";
import { pageStorage } from "../playlists/lastChoice";
import { rememberExportSettings, reopenExportSettings } from "./exportChoices";
import {
  type ExportCanceller,
  type ExportDeps,
  type ExportProgress,
  type ExportQuality,
  type ExportSettings,
  exportHighlight,
  IDLE,
  QUALITY_HEIGHT,
} from "./exportFlow";

const browserDeps: ExportDeps = {
  ...defaultCoreDeps,
  saveDialog: saveFileDialog,
  listen: bridgeEvents,
  wait: (ms) => new Promise((resolve) => window.setTimeout(resolve, ms)),
  // Painted at the size the video's picture has in the export (1920×1080 when the size
  // cannot be read); the core fits the picture to the frame whatever its size.
  drawingPicture: async (path, shapes, quality) => {
    const facts = await videoFactsOf(path).catch(() => null);
    const source =
      facts?.width && facts.height ? { width: facts.width, height: facts.height } : null;
    return drawingPngBase64(shapes, paintSizeFor(source, QUALITY_HEIGHT[quality]));
  },
};

export function useHighlightExport(projectId: string) {
  const [opened] = useState(() => reopenExportSettings(pageStorage(), projectId));
  const [{ quality, includeNotes }, setSettings, settings] = useSyncedState(opened);
  const choose = useCallback(
    (change: Partial<ExportSettings>) => {
      const next = { ...settings.current, ...change };
      setSettings(next);
      rememberExportSettings(pageStorage(), projectId, next);
    },
    [projectId, setSettings, settings],
  );
  const setQuality = useCallback((value: ExportQuality) => choose({ quality: value }), [choose]);
  const setIncludeNotes = useCallback(
    (value: boolean) => choose({ includeNotes: value }),
    [choose],
  );
  const [progress, setProgress] = useState<ExportProgress>(IDLE);
  // From the press until the end, including the time the save dialog is open, so a second
  // press cannot start a second export.
  const busy = useRef(false);
  const canceller = useRef<ExportCanceller>({ cancel: () => {} });

  const start = useCallback(
    async (shown: readonly ProjectClip[], drawings?: ClipDrawings) => {
      if (busy.current) return;
      busy.current = true;
      try {
        await exportHighlight(
          shown,
          { quality, includeNotes },
          browserDeps,
          setProgress,
          canceller.current,
          drawings,
        );
      } finally {
        busy.current = false;
      }
    },
    [quality, includeNotes],
  );
  const cancel = useCallback(() => canceller.current.cancel(), []);

  return { quality, setQuality, includeNotes, setIncludeNotes, ...progress, start, cancel };
}
