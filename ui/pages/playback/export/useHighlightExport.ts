// The export controls' state: quality and subtitles (remembered per competition), and the
// press that asks for the target and puts the export in line (exports/exportQueue.ts).
import { useCallback, useRef, useState } from "react";
import type { ProjectClip } from "../../../data/clips";
import type { ClipDrawings } from "../../../data/drawings";
import { type ExportWork, exportQueue } from "../../../exports/exportQueue";
import { useSyncedState } from "../../../hooks/useSyncedState";
import { fileName } from "../../../lib/fileName";
import { bridgeEvents } from "../../../native/commands";
import { openFileDialog, saveFileDialog } from "../../../widgets/dialogs";
import { drawingPngBase64, paintSizeFor } from "../../../widgets/drawing/picture";
import { videoFactsOf } from "../../../widgets/player/videoFacts";
import { defaultCoreDeps } from "../../videos-shared/streamUrl";
import { pageStorage } from "../playlists/lastChoice";
import { type ClipsExportDeps, chooseClipsFolder, runClipsExport } from "./clipsExport";
import { rememberExportSettings, reopenExportSettings } from "./exportChoices";
import {
  chooseHighlightTarget,
  type ExportQuality,
  type ExportSettings,
  QUALITY_HEIGHT,
  runHighlightExport,
} from "./exportFlow";

const browserDeps: ClipsExportDeps = {
  ...defaultCoreDeps,
  saveDialog: saveFileDialog,
  folderDialog: openFileDialog,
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
  // From the press until the export is in line, including the time the save dialog is open,
  // so a second press cannot open a second dialog.
  const busy = useRef(false);

  // Asks for the target, then puts the job in line under the target's name.
  const queue = useCallback(
    async (
      choose: () => Promise<string | null>,
      name: (target: string) => string,
      run: (target: string, chosen: ExportSettings) => ExportWork,
    ) => {
      if (busy.current) return;
      busy.current = true;
      try {
        const target = await choose();
        if (target === null) return;
        exportQueue.add(name(target), run(target, { quality, includeNotes }));
      } finally {
        busy.current = false;
      }
    },
    [quality, includeNotes],
  );

  // "Export MP4": the shown clips as one video.
  const start = useCallback(
    (shown: readonly ProjectClip[], drawings?: ClipDrawings) =>
      queue(
        () => chooseHighlightTarget(shown, browserDeps),
        fileName,
        (outputPath, chosen) => (report, canceller) =>
          runHighlightExport(shown, chosen, outputPath, browserDeps, report, canceller, drawings),
      ),
    [queue],
  );

  // "Export clips…": each shown clip as a video of its own in a folder.
  const startClips = useCallback(
    (shown: readonly ProjectClip[], drawings?: ClipDrawings) =>
      queue(
        () => chooseClipsFolder(shown, browserDeps),
        (folder) => `${fileName(folder.replace(/[\\/]+$/, "")) || folder} (${shown.length} clips)`,
        (folder, chosen) => (report, canceller) =>
          runClipsExport(shown, chosen, folder, browserDeps, report, canceller, drawings),
      ),
    [queue],
  );

  return { quality, setQuality, includeNotes, setIncludeNotes, start, startClips };
}
