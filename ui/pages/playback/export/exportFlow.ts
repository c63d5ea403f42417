// "Export MP4": the shown clips, in shown order, become one video at a path the user picks.
// The core cuts and joins; the page shows a progress box whose bar climbs on a timer (the
// core reports no progress) and then the core's report or the failure.

import type { ProjectClip } from "../../../data/clips";
import { errorText } from "../../../ipc";
import type { SaveDialogOptions } from "../../../widgets/dialogs";
import type { CoreDeps } from "../../videos-shared/streamUrl";
import { clipVideoPath } from "../model/clipPath";

export type ExportQuality = "source" | "1080p" | "720p";

export const QUALITY_CHOICES: readonly { value: ExportQuality; label: string }[] = [
  { value: "source", label: "Same as Source" },
  { value: "1080p", label: "1080p" },
  { value: "720p", label: "720p" },
];

export interface ExportSettings {
  quality: ExportQuality;
  includeNotes: boolean;
}

export const SAVE_HIGHLIGHT_OPTIONS: SaveDialogOptions = {
  title: "Save Highlight Video",
  defaultPath: "highlight.mp4",
  filters: [{ name: "MP4 Video", extensions: ["mp4"] }],
};

// One clip as the core's export takes it.
export interface ExportClip {
  video_path: string;
  start: number;
  end: number;
  note: string;
}

export interface ExportProgress {
  exporting: boolean;
  // Whole per cent, 0 to 100.
  progress: number;
}

export interface ExportDeps extends CoreDeps {
  saveDialog: (options: SaveDialogOptions) => Promise<string | null>;
  setInterval: (tick: () => void, ms: number) => unknown;
  clearInterval: (timer: unknown) => void;
  wait: (ms: number) => Promise<void>;
}

// The records in shown order: each clip's video file (its bookmark resolved once per
// export), its bounds, and its note with null as empty text.
export async function exportRecords(
  shown: readonly ProjectClip[],
  deps: CoreDeps,
): Promise<ExportClip[]> {
  const paths = new Map<string, Promise<string>>();
  const records: ExportClip[] = [];
  for (const clip of shown) {
    const key = `${clip.video_bookmark ?? ""}\n${clip.video_path}`;
    let path = paths.get(key);
    if (!path) {
      path = clipVideoPath(clip, deps);
      paths.set(key, path);
    }
    records.push({
      video_path: await path,
      start: clip.start,
      end: clip.end,
      note: clip.note ?? "",
    });
  }
  return records;
}

const TICK_MS = 500;
const TICK_STEP = 10;
const TICK_LIMIT = 90;
const RESULT_DELAY_MS = 500;

export async function exportHighlight(
  shown: readonly ProjectClip[],
  settings: ExportSettings,
  deps: ExportDeps,
  report: (progress: ExportProgress) => void,
): Promise<void> {
  if (shown.length === 0) {
    deps.notify("No clips to export.");
    return;
  }
  let timer: unknown = null;
  const fail = (error: unknown) => {
    if (timer !== null) deps.clearInterval(timer);
    deps.log("Export error:", error);
    deps.notify(`Export failed: ${errorText(error)}`);
    report({ exporting: false, progress: 0 });
  };

  let outputPath: string | null;
  try {
    outputPath = await deps.saveDialog(SAVE_HIGHLIGHT_OPTIONS);
  } catch (error) {
    fail(error);
    return;
  }
  if (typeof outputPath !== "string" || outputPath === "") return;

  let progress = 0;
  report({ exporting: true, progress });
  try {
    const clips = await exportRecords(shown, deps);
    timer = deps.setInterval(() => {
      progress = Math.min(progress + TICK_STEP, TICK_LIMIT);
      report({ exporting: true, progress });
    }, TICK_MS);
    const result = await deps.call("export_highlight", {
      clips,
      outputPath,
      includeNotes: settings.includeNotes,
      exportQuality: settings.quality,
    });
    deps.clearInterval(timer);
    report({ exporting: true, progress: 100 });
    await deps.wait(RESULT_DELAY_MS);
    deps.notify(String(result));
    report({ exporting: false, progress: 0 });
  } catch (error) {
    fail(error);
  }
}
