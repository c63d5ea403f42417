// The library page's form: what the fields hold, and the settings they make.
import type { LibrarySettings } from "../../native/commands";

export interface LibraryForm {
  kind: "local" | "server";
  host: string;
  port: string;
  database: string;
  user: string;
  mediaFolder: string;
}

export const DEFAULT_PORT = 5432;

export function formOf(settings: LibrarySettings | null): LibraryForm {
  return {
    kind: settings?.kind === "server" ? "server" : "local",
    host: settings?.host ?? "",
    port: String(settings?.port || DEFAULT_PORT),
    database: settings?.database ?? "",
    user: settings?.user ?? "",
    mediaFolder: settings?.mediaFolder ?? "",
  };
}

// The settings the form names, or what is missing. A library on this computer needs nothing
// more; the server fields are kept as typed so that switching back finds them.
export function settingsOf(form: LibraryForm): LibrarySettings | { refusal: string } {
  const port = Number(form.port.trim());
  const settings: LibrarySettings = {
    kind: form.kind,
    host: form.host.trim(),
    port: Number.isInteger(port) && port > 0 && port < 65536 ? port : DEFAULT_PORT,
    database: form.database.trim(),
    user: form.user.trim(),
    mediaFolder: form.mediaFolder.trim(),
  };
  if (form.kind === "local") return settings;
  if (!settings.host) return { refusal: "Enter the server's host name." };
  if (!(Number.isInteger(port) && port > 0 && port < 65536)) {
    return { refusal: "Enter a port between 1 and 65535." };
  }
  if (!settings.database) return { refusal: "Enter the database's name." };
  if (!settings.user) return { refusal: "Enter the user name." };
  return settings;
}

// "12 clips" for a table's count line.
export const TABLE_LABELS: Record<string, string> = {
  projects: "Competitions",
  videos: "Videos",
  project_videos: "Videos in competitions",
  clips: "Clips",
  clip_types: "Clip types",
  project_playlists: "Playlists",
  project_playlist_items: "Playlist items",
  clip_type_codes: "Clip type keys",
  label_groups: "Label groups",
  labels: "Labels",
  clip_labels: "Labels on clips",
  clip_drawings: "Drawings",
};
