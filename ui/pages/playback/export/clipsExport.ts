// "Export clips…": each shown clip becomes a video file of its own in a folder the user picks,
// with the same quality and subtitle choices as "Export MP4". One job: one bar over all the
// clips, one Cancel, one report.
import type { ProjectClip } from "../../../data/clips";
import { type ClipDrawings, NO_DRAWINGS } from "../../../data/drawings";
import { errorText, exportHighlightVideo, fileExists } from "../../../native/commands";
import type { OpenDialogOptions } from "../../../widgets/dialogs";
import { clipFileBase, freeFileName, inFolder, safeFileName } from "./clipFileNames";
import {
  EXPORT_CANCELLED,
  type ExportCanceller,
  type ExportDeps,
  type ExportProgress,
  type ExportSettings,
  exportEngineFor,
  exportRecords,
  painterFor,
  QUALITY_CHOICES,
  runExportJob,
} from "./exportFlow";

export const CLIPS_FOLDER_OPTIONS: OpenDialogOptions = {
  title: "Choose a Folder for the Clips",
  directory: true,
  multiple: false,
};

export interface ClipsExportDeps extends ExportDeps {
  folderDialog: (options: OpenDialogOptions) => Promise<string | null>;
}

// The folder the user picks, or null when there is nothing to export (said so) or the dialog
// was cancelled or failed (a failure is said).
export async function chooseClipsFolder(
  shown: readonly ProjectClip[],
  deps: ClipsExportDeps,
): Promise<string | null> {
  if (shown.length === 0) {
    deps.notify("No clips to export.");
    return null;
  }
  try {
    const folder = await deps.folderDialog(CLIPS_FOLDER_OPTIONS);
    return typeof folder === "string" && folder !== "" ? folder : null;
  } catch (error) {
    deps.log("Export error:", error);
    deps.notify(`Export failed: ${errorText(error)}`);
    return null;
  }
}

// The report of the written files, in shown order.
export function clipsReport(folder: string, names: readonly string[], settings: ExportSettings) {
  const quality = QUALITY_CHOICES.find((choice) => choice.value === settings.quality)?.label;
  return [
    "✅ Export completed successfully!",
    `📁 Folder: ${folder}`,
    `🎬 ${names.length === 1 ? "1 video" : `${names.length} videos`}:`,
    ...names,
    `🎞️ Quality: ${quality ?? settings.quality}`,
  ].join("\n");
}

// Writes each shown clip (those with a length) into `folder`, never over a file that is there.
export function runClipsExport(
  shown: readonly ProjectClip[],
  settings: ExportSettings,
  folder: string,
  deps: ExportDeps,
  report: (progress: ExportProgress) => void,
  canceller?: ExportCanceller,
  drawings: ClipDrawings = NO_DRAWINGS,
): Promise<void> {
  return runExportJob(deps, report, canceller, async (run) => {
    const clips = shown
      .map((clip, index) => ({ clip, position: index + 1 }))
      .filter(({ clip }) => clip.end - clip.start > 0);
    const written: string[] = [];
    for (const [index, { clip, position }] of clips.entries()) {
      if (run.cancelled()) throw EXPORT_CANCELLED;
      run.stretch(index / clips.length, (index + 1) / clips.length);
      const base = safeFileName(clipFileBase(position, clip.type_name, clip.start, clip.note));
      const name = await freeFileName(
        base,
        async (candidate) =>
          written.includes(candidate) || fileExists(inFolder(folder, candidate), deps.call),
      );
      const records = await exportRecords([clip], deps, drawings, painterFor(deps, settings));
      if (run.cancelled()) throw EXPORT_CANCELLED;
      await exportHighlightVideo(
        {
          clips: records,
          outputPath: inFolder(folder, name),
          includeNotes: settings.includeNotes,
          exportQuality: settings.quality,
          engine: exportEngineFor([clip], settings),
        },
        deps.call,
      );
      written.push(name);
    }
    if (written.length === 0) throw "No clips to export.";
    return clipsReport(folder, written, settings);
  });
}
