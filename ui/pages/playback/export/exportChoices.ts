// The export quality and "Subtitles" last chosen on a competition's playback page, kept in the
// page's local storage beside the playlist choice, so the page reopens with them. Storage that
// cannot be read or written, or holds what is no choice, only means the defaults.
import type { ChoiceStorage } from "../playlists/lastChoice";
import { type ExportSettings, QUALITY_CHOICES } from "./exportFlow";

export const DEFAULT_EXPORT_SETTINGS: Readonly<ExportSettings> = {
  quality: "1080p",
  includeNotes: false,
};

export const exportChoicesKey = (projectId: string) => `tivra.playback.export.${projectId}`;

export function rememberExportSettings(
  storage: ChoiceStorage,
  projectId: string,
  settings: ExportSettings,
): void {
  try {
    storage.setItem(
      exportChoicesKey(projectId),
      JSON.stringify({ quality: settings.quality, includeNotes: settings.includeNotes }),
    );
  } catch (error) {
    console.warn("Export choices not kept:", error);
  }
}

// What the page reopens with: each remembered choice that is still one, else its default.
export function reopenExportSettings(storage: ChoiceStorage, projectId: string): ExportSettings {
  let kept: unknown = null;
  try {
    kept = JSON.parse(storage.getItem(exportChoicesKey(projectId)) ?? "null");
  } catch {
    return { ...DEFAULT_EXPORT_SETTINGS };
  }
  const { quality, includeNotes } = (kept ?? {}) as Record<string, unknown>;
  const known = QUALITY_CHOICES.find((choice) => choice.value === quality);
  return {
    quality: known ? known.value : DEFAULT_EXPORT_SETTINGS.quality,
    includeNotes:
      typeof includeNotes === "boolean" ? includeNotes : DEFAULT_EXPORT_SETTINGS.includeNotes,
  };
}
