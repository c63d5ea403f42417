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
  savePlaylist,
} from "../../../data/playlists";
import { useLatest } from "../../../hooks/useLatest";
import { confirmBox, messageBox } from "../../../widgets/dialogs";
import type { ArrangeAction, Arrangement } from "../model/arrangement";
import type { SerialLane } from "../model/serialLane";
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
  lane: SerialLane,
) {
  const [playlists, setPlaylists] = useState<Playlist[]>([]);
  const [saving, setSaving] = useState(false);
  const savingNow = useRef(false);
  // Only the latest choice takes effect when an earlier one answers late; creating and
  // deleting a playlist make a choice of their own.
  const choice = useLatest();

  const list = useCallback(async () => {
    try {
      setPlaylists(await listPlaylists(projectId));
    } catch (error) {
      console.error("Project playlists load error:", error);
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

  const create = useCallback(async () => {
    const answer = window.prompt(NEW_PLAYLIST_LABEL, NEW_PLAYLIST_PRESET);
    const name = (answer ?? "").trim();
    if (!name) return;
    try {
      const id = await lane.run(() => createPlaylist(projectId, name));
      choice();
      arrange({ type: "startOver", chosen: id });
      await list();
      messageBox("Playlist created. You can now reorder clips and click Save Playlist.");
    } catch (error) {
      console.error("Create playlist error:", error);
      messageBox("Failed to create playlist.");
    }
  }, [projectId, arrange, list, lane, choice]);

  const save = useCallback(async () => {
    if (savingNow.current) return;
    const { arrangement, shown } = view.current;
    if (arrangement.chosen === ORIGINAL) {
      if (
        await confirmBox(
          "Original Order cannot be overwritten. Create a new playlist from this order?",
        )
      ) {
        await create();
      }
      return;
    }
    // The save goes on with the playlist and the list it took when it started.
    const playlistId = arrangement.chosen;
    const entries = storedList(shown, arrangement.hidden, arrangement.clips);
    savingNow.current = true;
    setSaving(true);
    try {
      await lane.run(() => savePlaylist(playlistId, entries));
      messageBox("Playlist saved.");
    } catch (error) {
      console.error("Save playlist error:", error);
      messageBox("Failed to save playlist.");
    } finally {
      savingNow.current = false;
      setSaving(false);
    }
  }, [view, create, lane]);

  const remove = useCallback(async () => {
    const playlistId = view.current.arrangement.chosen;
    if (playlistId === ORIGINAL) return;
    const name = playlists.find((p) => p.id === playlistId)?.name ?? "Selected Playlist";
    if (!(await confirmBox(`Delete playlist "${name}"?`))) return;
    try {
      await lane.run(() => deletePlaylist(playlistId));
      choice();
      arrange({ type: "startOver", chosen: ORIGINAL });
      await list();
    } catch (error) {
      console.error("Delete playlist error:", error);
      messageBox("Failed to delete playlist.");
    }
  }, [view, playlists, arrange, list, lane, choice]);

  return { playlists, saving, list, choose, create, save, remove };
}
