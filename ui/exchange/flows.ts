// The export and import flows with their native calls passed in, so that their decisions can
// be followed without a window: which dialogs are shown, what is written and what is told.
import type { Statement } from "../data/database";
import type { LabelSet } from "../data/labels";
import type { SaveDialogOptions } from "../widgets/dialogs";
import { type CsvClip, writeCsv } from "./csv";
import { byVideo, type ExportedClip, fileNameFor, timelineOf } from "./exportTimeline";
import { type ExistingClip, type ExistingType, type ImportPlan, planImport } from "./importPlan";
import { MAX_FILE_BYTES } from "./timeline";
import type { ReadResult } from "./xmlReader";
import { writeTimelineXml } from "./xmlWriter";

export const EXCHANGE_TEXTS = {
  nothingToExport: "No clips to export.",
  exported: (clips: number, files: number) =>
    `Exported ${clips} ${clips === 1 ? "clip" : "clips"} to ${files} ${files === 1 ? "file" : "files"}.`,
  exportFailed: "Could not write the file: ",
  readFailed: "Could not read the file: ",
  tooLarge: "The file is larger than 50 MB; it was not read.",
  importFailed: "The import failed and nothing was written: ",
  imported: (clips: number) => `Imported ${clips} ${clips === 1 ? "clip" : "clips"}.`,
  // Shown beside the buttons while a chosen file is read and checked.
  reading: "Reading the file…",
  splitQuestion:
    "The shown clips come from several videos. Write one file per video, or one file with every clip?",
  splitTitle: "Export Timeline",
  perVideo: "One file per video",
  allInOne: "One file with all clips",
  cancel: "Cancel",
} as const;

export const XML_FILTERS = [{ name: "Timeline XML", extensions: ["xml"] }];
export const CSV_FILTERS = [{ name: "CSV", extensions: ["csv"] }];

export interface ExchangeDeps {
  saveDialog(options: SaveDialogOptions): Promise<string | null>;
  openDialog(options: { filters: typeof XML_FILTERS; title: string }): Promise<string | null>;
  writeTextFile(path: string, text: string): Promise<void>;
  readTextFile(path: string): Promise<string>;
  // The pressed button's label.
  choose(message: string, title: string, labels: [string, string, string]): Promise<string>;
  message(text: string): void;
}

export interface TimelineGroup {
  // The name offered for the file.
  name: string;
  clips: readonly ExportedClip[];
}

// Writes each group to a file the user names; stops at the first cancel or failure (files
// already written stay). Answers the number of files written.
export async function exportTimelines(
  deps: ExchangeDeps,
  groups: readonly TimelineGroup[],
  types: readonly { id: number; name: string }[],
  colorOf: (clipTypeId: number) => string | undefined,
): Promise<number> {
  const total = groups.reduce((sum, group) => sum + group.clips.length, 0);
  if (total === 0) {
    deps.message(EXCHANGE_TEXTS.nothingToExport);
    return 0;
  }
  let files = 0;
  let clips = 0;
  for (const group of groups) {
    const path = await deps.saveDialog({
      title: "Export Timeline",
      defaultPath: fileNameFor(group.name, "xml"),
      filters: XML_FILTERS,
    });
    if (path === null) break;
    try {
      await deps.writeTextFile(path, writeTimelineXml(timelineOf(group.clips, types, colorOf)));
    } catch (error) {
      console.error("Timeline export error:", error);
      deps.message(EXCHANGE_TEXTS.exportFailed + String(error));
      return files;
    }
    files += 1;
    clips += group.clips.length;
  }
  if (files > 0) deps.message(EXCHANGE_TEXTS.exported(clips, files));
  return files;
}

// The playback page's export: with clips of several videos the user picks one file per video
// or one file with every clip, in the list's order.
export async function exportShownList(
  deps: ExchangeDeps,
  clips: readonly (ExportedClip & { video_name: string })[],
  projectName: string,
  types: readonly { id: number; name: string }[],
  colorOf: (clipTypeId: number) => string | undefined,
): Promise<number> {
  const videos = byVideo(clips).map((group) => ({ name: group[0].video_name, clips: group }));
  let groups: TimelineGroup[] = [
    { name: videos.length === 1 ? videos[0].name : projectName, clips },
  ];
  if (videos.length > 1) {
    const answer = await deps.choose(EXCHANGE_TEXTS.splitQuestion, EXCHANGE_TEXTS.splitTitle, [
      EXCHANGE_TEXTS.perVideo,
      EXCHANGE_TEXTS.allInOne,
      EXCHANGE_TEXTS.cancel,
    ]);
    if (answer === EXCHANGE_TEXTS.perVideo) groups = videos;
    else if (answer !== EXCHANGE_TEXTS.allInOne) return 0;
  }
  return exportTimelines(deps, groups, types, colorOf);
}

export async function exportCsv(
  deps: ExchangeDeps,
  clips: readonly CsvClip[],
  name: string,
): Promise<boolean> {
  if (clips.length === 0) {
    deps.message(EXCHANGE_TEXTS.nothingToExport);
    return false;
  }
  const path = await deps.saveDialog({
    title: "Export CSV",
    defaultPath: fileNameFor(name, "csv"),
    filters: CSV_FILTERS,
  });
  if (path === null) return false;
  try {
    await deps.writeTextFile(path, writeCsv(clips));
  } catch (error) {
    console.error("CSV export error:", error);
    deps.message(EXCHANGE_TEXTS.exportFailed + String(error));
    return false;
  }
  deps.message(EXCHANGE_TEXTS.exported(clips.length, 1));
  return true;
}

export interface ImportTarget {
  // The player's length of the video; 0 while unknown.
  duration: number;
  types: () => Promise<ExistingType[]>;
  clips: () => Promise<ExistingClip[]>;
  // The stored labels; an import without them attaches none.
  labels?: () => Promise<LabelSet>;
}

// Asks for a file, reads and plans it; null (after telling the user why, unless they
// cancelled) when there is nothing to preview. Nothing is written here. `progress` tells, once a
// file is chosen, that it is being read and checked (a large file takes seconds), and answers
// once the text can be seen; one text, as every change redraws the page.
export async function prepareImport(
  deps: ExchangeDeps,
  read: (text: string) => ReadResult,
  target: ImportTarget,
  progress: (text: string) => Promise<void> = async () => {},
): Promise<{ plan: ImportPlan; path: string } | null> {
  const path = await deps.openDialog({ title: "Import Timeline", filters: XML_FILTERS });
  if (path === null) return null;
  let text: string;
  try {
    await progress(EXCHANGE_TEXTS.reading);
    text = await deps.readTextFile(path);
  } catch (error) {
    console.error("Timeline read error:", error);
    deps.message(EXCHANGE_TEXTS.readFailed + String(error));
    return null;
  }
  if (text.length > MAX_FILE_BYTES) {
    deps.message(EXCHANGE_TEXTS.tooLarge);
    return null;
  }
  const result = read(text);
  if (!result.ok) {
    deps.message(result.message);
    return null;
  }
  try {
    const [types, clips, labels] = await Promise.all([
      target.types(),
      target.clips(),
      target.labels?.(),
    ]);
    return {
      plan: planImport(result.timeline, { duration: target.duration, types, clips, labels }),
      path,
    };
  } catch (error) {
    console.error("Timeline import error:", error);
    deps.message(EXCHANGE_TEXTS.importFailed + String(error));
    return null;
  }
}

// Runs the import's statements in one transaction; true when every one took effect.
export async function commitImport(
  deps: Pick<ExchangeDeps, "message">,
  run: (statements: Statement[]) => Promise<void>,
  statements: Statement[],
  clipCount: number,
): Promise<boolean> {
  try {
    await run(statements);
  } catch (error) {
    console.error("Timeline import error:", error);
    deps.message(EXCHANGE_TEXTS.importFailed + String(error));
    return false;
  }
  deps.message(EXCHANGE_TEXTS.imported(clipCount));
  return true;
}
