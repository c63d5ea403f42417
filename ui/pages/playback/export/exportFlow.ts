// "Export MP4": the shown clips, in shown order, become one video at a path the user picks.
// The core cuts, joins and encodes; while it works it reports how far it has got, which the
// progress box shows with the time left, and the user can stop it there.

import type { ProjectClip } from "../../../data/clips";
import { type ClipDrawings, NO_DRAWINGS } from "../../../data/drawings";
import {
  cancelExport,
  type EventSource,
  type ExportClip,
  errorText,
  exportHighlightVideo,
  onExportProgress,
} from "../../../native/commands";
import type { SaveDialogOptions } from "../../../widgets/dialogs";
import { inClip } from "../../../widgets/drawing/holds";
import type { Shape } from "../../../widgets/drawing/shapes";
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

// The engines the page asks for: "fast" copies the source's untouched pictures and encodes
// only around the cuts; "single-pass" cuts, joins and encodes every clip in one FFmpeg run.
export type ExportEngineName = "fast" | "single-pass";

// What the export choice says of the engine it will use.
export const ENGINE_LABELS: Readonly<Record<ExportEngineName, string>> = {
  fast: "Fast — copies untouched video",
  "single-pass": "Encodes every picture",
};

// The fast engine when the video keeps the source's size and nothing is burned into it (the
// core still makes it in one pass when the sources cannot be copied); else one pass.
export function exportEngineFor(
  shown: readonly { note?: string | null }[],
  settings: ExportSettings,
): ExportEngineName {
  if (settings.quality !== "source") return "single-pass";
  const burnsNotes = settings.includeNotes && shown.some((clip) => (clip.note ?? "").trim() !== "");
  return burnsNotes ? "single-pass" : "fast";
}

// The text the export fails with once stopped.
export const EXPORT_CANCELLED = "Export cancelled.";

export type { ExportClip };

// What the core reports while an export runs.
export interface ProgressEvent {
  fraction: number; // of the whole export, 0 to 1
  stage: string;
  timeLeft: string; // "about 1 min 20 s left", or empty while unknown
}

export interface ExportProgress {
  exporting: boolean;
  // Whole per cent, 0 to 100.
  progress: number;
  timeLeft: string;
  // Cancel was pressed and the export has not answered yet.
  cancelling: boolean;
}

export const IDLE: ExportProgress = {
  exporting: false,
  progress: 0,
  timeLeft: "",
  cancelling: false,
};

// The lines of the output picture at each quality; null keeps the source's size.
export const QUALITY_HEIGHT: Record<ExportQuality, number | null> = {
  source: null,
  "1080p": 1080,
  "720p": 720,
};

// A drawing's shapes painted on a transparent picture for the video at `path`, as PNG in
// base64 (the core lays it over the picture, so the export shows what was drawn on screen).
export type DrawingPicture = (
  path: string,
  shapes: readonly Shape[],
  quality: ExportQuality,
) => Promise<string>;

export interface ExportDeps extends CoreDeps {
  saveDialog: (options: SaveDialogOptions) => Promise<string | null>;
  drawingPicture?: DrawingPicture;
  listen: EventSource;
  wait: (ms: number) => Promise<void>;
}

// Stops the export started by exportHighlight, if it still runs.
export interface ExportCanceller {
  cancel: () => void;
}

// The records in shown order: each clip's video file (its bookmark resolved once per
// export), its bounds, its note with null as empty text, and its drawings (their times from
// the clip's start, their pictures painted for its video) when a painter is given.
export async function exportRecords(
  shown: readonly ProjectClip[],
  deps: CoreDeps,
  drawings: ClipDrawings = NO_DRAWINGS,
  paint?: (path: string, shapes: readonly Shape[]) => Promise<string>,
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
    const record: ExportClip = {
      video_path: await path,
      start: clip.start,
      end: clip.end,
      note: clip.note ?? "",
    };
    const own = (drawings.get(clip.id) ?? []).filter((d) => inClip(d, clip));
    if (paint && own.length > 0) {
      record.drawings = [];
      for (const d of own) {
        const image = await paint(record.video_path, d.shapes);
        record.drawings.push({ at: d.at - clip.start, hold: d.hold, image });
      }
    }
    records.push(record);
  }
  return records;
}

// A progress event as sent by the core, or null when it is not one.
export function readProgressEvent(payload: unknown): ProgressEvent | null {
  if (!payload || typeof payload !== "object") return null;
  const { fraction, stage, timeLeft } = payload as Record<string, unknown>;
  if (typeof fraction !== "number" || !Number.isFinite(fraction)) return null;
  return {
    fraction: Math.min(1, Math.max(0, fraction)),
    stage: typeof stage === "string" ? stage : "",
    timeLeft: typeof timeLeft === "string" ? timeLeft : "",
  };
}

const RESULT_DELAY_MS = 500;

// The path the user picks for the highlight video, or null when there is nothing to export
// (said so) or the dialog was cancelled or failed (a failure is said).
export async function chooseHighlightTarget(
  shown: readonly ProjectClip[],
  deps: ExportDeps,
): Promise<string | null> {
  if (shown.length === 0) {
    deps.notify("No clips to export.");
    return null;
  }
  let outputPath: string | null;
  try {
    outputPath = await deps.saveDialog(SAVE_HIGHLIGHT_OPTIONS);
  } catch (error) {
    deps.log("Export error:", error);
    deps.notify(`Export failed: ${errorText(error)}`);
    return null;
  }
  return typeof outputPath === "string" && outputPath !== "" ? outputPath : null;
}

// What a job's work sees while it runs: which stretch of the job's bar the core's next export
// fills, and whether Cancel was pressed.
export interface ExportRun {
  stretch: (from: number, to: number) => void;
  cancelled: () => boolean;
}

// Runs one export job to its end: `work` makes the core's export calls and answers the text
// for the user. Its progress shows on `report` (the core's events fill the current stretch of
// the bar), Cancel stops the core's export, and the end is told: the text half a second after
// the bar shows 100, "Export cancelled.", or the failure.
export async function runExportJob(
  deps: ExportDeps,
  report: (progress: ExportProgress) => void,
  canceller: ExportCanceller | undefined,
  work: (run: ExportRun) => Promise<string>,
): Promise<void> {
  let state: ExportProgress = { ...IDLE, exporting: true };
  const show = (change: Partial<ExportProgress>) => {
    state = { ...state, ...change };
    report(state);
  };
  report(state);

  // Cancel may be pressed before the core has started the export (the bookmarks are still
  // being resolved, or the command waits for the one before it): then it is asked again as
  // soon as the export reports that it runs.
  let cancelled = false;
  const askCoreToStop = () => {
    cancelExport(deps.call).catch((error) => deps.log("Cancel error:", error));
  };
  if (canceller) {
    canceller.cancel = () => {
      if (cancelled) return;
      cancelled = true;
      show({ cancelling: true });
      askCoreToStop();
    };
  }

  let stretch = { from: 0, to: 1 };
  let unlisten: (() => void) | null = null;
  try {
    unlisten = onExportProgress((payload) => {
      const event = readProgressEvent(payload);
      if (!event) return;
      if (cancelled) {
        askCoreToStop();
        return;
      }
      const whole = stretch.from + event.fraction * (stretch.to - stretch.from);
      // The core never reports less than before; keep the bar from going back all the same.
      const progress = Math.max(state.progress, Math.floor(whole * 100));
      show({ progress, timeLeft: event.timeLeft });
    }, deps.listen);
    const result = await work({
      stretch: (from, to) => {
        stretch = { from, to };
      },
      cancelled: () => cancelled,
    });
    unlisten();
    unlisten = null;
    show({ progress: 100, timeLeft: "", cancelling: false });
    await deps.wait(RESULT_DELAY_MS);
    deps.notify(result);
  } catch (error) {
    if (errorText(error) === EXPORT_CANCELLED) {
      deps.notify(EXPORT_CANCELLED);
    } else {
      deps.log("Export error:", error);
      deps.notify(`Export failed: ${errorText(error)}`);
    }
  } finally {
    unlisten?.();
    if (canceller) canceller.cancel = () => {};
    report(IDLE);
  }
}

// The drawings' painter for the export at `settings`' quality, when the page has one.
export function painterFor(deps: ExportDeps, settings: ExportSettings) {
  const picture = deps.drawingPicture;
  return (
    picture && ((path: string, shapes: readonly Shape[]) => picture(path, shapes, settings.quality))
  );
}

// The shown clips as one video at `outputPath`.
export function runHighlightExport(
  shown: readonly ProjectClip[],
  settings: ExportSettings,
  outputPath: string,
  deps: ExportDeps,
  report: (progress: ExportProgress) => void,
  canceller?: ExportCanceller,
  drawings: ClipDrawings = NO_DRAWINGS,
): Promise<void> {
  return runExportJob(deps, report, canceller, async (run) => {
    const clips = await exportRecords(shown, deps, drawings, painterFor(deps, settings));
    if (run.cancelled()) throw EXPORT_CANCELLED;
    const result = await exportHighlightVideo(
      {
        clips,
        outputPath,
        includeNotes: settings.includeNotes,
        exportQuality: settings.quality,
        engine: exportEngineFor(shown, settings),
      },
      deps.call,
    );
    return String(result);
  });
}

// "Export MP4" from the press to the end: the target, then the export.
export async function exportHighlight(
  shown: readonly ProjectClip[],
  settings: ExportSettings,
  deps: ExportDeps,
  report: (progress: ExportProgress) => void,
  canceller?: ExportCanceller,
  drawings: ClipDrawings = NO_DRAWINGS,
): Promise<void> {
  const outputPath = await chooseHighlightTarget(shown, deps);
  if (outputPath === null) return;
  await runHighlightExport(shown, settings, outputPath, deps, report, canceller, drawings);
}
