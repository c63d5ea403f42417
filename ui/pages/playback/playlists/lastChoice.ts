// The playlist last chosen on a competition's playback page, kept in the page's local storage
// so the page reopens on it. Storage that cannot be read or written (full, switched off) only
// means the page opens on "Original Order".
import type { Playlist } from "../../../data/playlists";
import { ORIGINAL } from "./original";

// The part of the page's local storage used here.
export type ChoiceStorage = Pick<Storage, "getItem" | "setItem">;

export const lastChoiceKey = (projectId: string) => `tivra.playback.playlist.${projectId}`;

export function rememberChoice(storage: ChoiceStorage, projectId: string, chosen: string): void {
  try {
    storage.setItem(lastChoiceKey(projectId), chosen);
  } catch (error) {
    console.warn("Playlist choice not kept:", error);
  }
}

// What the page reopens on: the remembered playlist while the competition still has it, else
// "Original Order".
export function reopenChoice(
  storage: ChoiceStorage,
  projectId: string,
  playlists: readonly Playlist[],
): string {
  let remembered: string | null = null;
  try {
    remembered = storage.getItem(lastChoiceKey(projectId));
  } catch {
    return ORIGINAL;
  }
  return playlists.some((playlist) => playlist.id === remembered)
    ? (remembered as string)
    : ORIGINAL;
}

const NO_STORAGE: ChoiceStorage = { getItem: () => null, setItem: () => {} };

// The page's local storage; reaching it can itself be refused.
export function pageStorage(): ChoiceStorage {
  try {
    return window.localStorage ?? NO_STORAGE;
  } catch {
    return NO_STORAGE;
  }
}
