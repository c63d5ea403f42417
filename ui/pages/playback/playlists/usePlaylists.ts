// The playlist operations of the page: listing, choosing, creating, saving and deleting, with
// their messages. The arrangement itself lives in the page's reducer.
import { type Dispatch, type RefObject, useCallback, useRef, useState } from "react";
import type { ProjectClip } from "../../../data/clips";
import {
  createPlaylist,
  deletePlaylist,
  listPlaylists,
  loadPlaylistItems,
  type Playlist,
  type StoredEntry,
  savePlaylist,
} from "../../../data/playlists";
import { useOnlyLatestRequest } from "../../../hooks/useOnlyLatestRequest";
import { confirmBox, messageBox } from "../../../widgets/dialogs";
import type { ArrangeAction, Arrangement } from "../model/arrangement";
import { storedList } from "./arrangementRules";
import { ORIGINAL } from "./original";

export const NEW_PLAYLIST_LABEL = "Playlist name";
export const NEW_PLAYLIST_PRESET = "Coach Playlist";

export interface PageView {
  arrangement: Arrangement;
  shown: ProjectClip[];
}

export function usePlaylists(
  projectId: string,
  view: RefObject<PageView>,
  arrange: Dispatch<ArrangeAction>,
) {
  const [playlists, setPlaylists] = useState<Playlist[]>([]);
  const [saving, setSaving] = useState(false);
  const savingNow = useRef(false);
  // Only the latest choice takes effect when an earlier one answers late; creating and
  // deleting a playlist make a choice of their own.
  const choice = useOnlyLatestRequest();

  // The listed playlists, or null when they could not be read.
  const list = useCallback(async (): Promise<Playlist[] | null> => {
    try {
      const rows = await listPlaylists(projectId);
      setPlaylists(rows);
      return rows;
    } catch (error) {
      console.error("Project playlists load error:", error);
      return null;
    }
  }, [projectId]);

  const choose = useCallback(
    async (value: string) => {
      const isLatest = choice();
      if (value === ORIGINAL) {
        arrange({ type: "startOver", chosen: ORIGINAL });
        return;
      }
      try {
        const items = await loadPlaylistItems(value);
        if (isLatest()) arrange({ type: "playlistChosen", playlistId: value, items });
      } catch (error) {
        console.error("Playlist load error:", error);
        messageBox("Failed to load playlist.");
      }
    },
    [arrange, choice],
  );

  // Asks for a name and stores a new playlist under it; its id, or null when the user gave no
  // name or the playlist could not be stored (after telling why).
  const createNamed = useCallback(async (): Promise<string | null> => {
    const answer = window.prompt(NEW_PLAYLIST_LABEL, NEW_PLAYLIST_PRESET);
    const name = (answer ?? "").trim();
    if (!name) return null;
    try {
      return await createPlaylist(projectId, name);
    } catch (error) {
      console.error("Create playlist error:", error);
      messageBox("Failed to create playlist.");
      return null;
    }
  }, [projectId]);

  // Replaces the playlist's items with `entries`, one save at a time.
  const store = useCallback(async (playlistId: string, entries: StoredEntry[]) => {
    savingNow.current = true;
    setSaving(true);
    try {
      await savePlaylist(playlistId, entries);
      messageBox("Playlist saved.");
    } catch (error) {
      console.error("Save playlist error:", error);
      messageBox("Failed to save playlist.");
    } finally {
      savingNow.current = false;
      setSaving(false);
    }
  }, []);

  // "+ New": a new playlist that starts from the loaded order with nothing hidden.
  const create = useCallback(async () => {
    const id = await createNamed();
    if (id === null) return;
    choice();
    arrange({ type: "startOver", chosen: id });
    await list();
    messageBox("Playlist created. You can now reorder clips and click Save Playlist.");
  }, [createNamed, arrange, list, choice]);

  const save = useCallback(async () => {
    if (savingNow.current) return;
    if (view.current.arrangement.chosen === ORIGINAL) {
      if (
        !(await confirmBox(
          "Original Order cannot be overwritten. Create a new playlist from this order?",
        ))
      ) {
        return;
      }
      // The new playlist keeps the arrangement on screen (order and hidden clips), as the
      // question promises, and is stored at once.
      const id = await createNamed();
      if (id === null) return;
      const { arrangement, shown } = view.current;
      choice();
      arrange({ type: "keep", chosen: id });
      await list();
      await store(id, storedList(shown, arrangement.hidden, arrangement.clips));
      return;
    }
    // The save goes on with the playlist and the list it took when it started.
    const { arrangement, shown } = view.current;
    await store(arrangement.chosen, storedList(shown, arrangement.hidden, arrangement.clips));
  }, [view, createNamed, store, arrange, list, choice]);

  const remove = useCallback(async () => {
    const playlistId = view.current.arrangement.chosen;
    if (playlistId === ORIGINAL) return;
    const name = playlists.find((p) => p.id === playlistId)?.name ?? "Selected Playlist";
    if (!(await confirmBox(`Delete playlist "${name}"?`))) return;
    try {
      await deletePlaylist(playlistId);
      choice();
      arrange({ type: "startOver", chosen: ORIGINAL });
      await list();
    } catch (error) {
      console.error("Delete playlist error:", error);
      messageBox("Failed to delete playlist.");
    }
  }, [view, playlists, arrange, list, choice]);

  return { playlists, saving, list, choose, create, save, remove };
}
