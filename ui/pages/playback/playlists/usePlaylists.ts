// The playlist operations of the page: listing, choosing, creating, saving and deleting, with
// their messages. The arrangement itself lives in the page's reducer.
import { type Dispatch, type RefObject, useCallback, useRef, useState } from "react";
import { confirmBox, messageBox } from "../../../widgets/dialogs";
import type { ArrangeAction, Arrangement } from "../model/arrangement";
import type { SerialLane } from "../model/serialLane";
import type { ProjectClip } from "../model/types";
import { storedList } from "./arrangementRules";
import {
  createPlaylist,
  deletePlaylist,
  listPlaylists,
  loadPlaylistItems,
  savePlaylist,
} from "./playlistData";
import { ORIGINAL, type Playlist } from "./types";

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
  const choices = useRef(0);

  const list = useCallback(async () => {
    try {
      setPlaylists(await listPlaylists(projectId));
    } catch (error) {
      console.error("Project playlists load error:", error);
    }
  }, [projectId]);

  const choose = useCallback(
    async (value: string) => {
      // Only the latest choice takes effect when an earlier one answers late.
      const choice = ++choices.current;
      if (value === ORIGINAL) {
        arrange({ type: "startOver", chosen: ORIGINAL });
        return;
      }
      try {
        const items = await loadPlaylistItems(value);
        if (choice === choices.current)
          arrange({ type: "playlistChosen", playlistId: value, items });
      } catch (error) {
        console.error("Playlist load error:", error);
        messageBox("Failed to load playlist.");
      }
    },
    [arrange],
  );

  const create = useCallback(async () => {
    const answer = window.prompt(NEW_PLAYLIST_LABEL, NEW_PLAYLIST_PRESET);
    const name = (answer ?? "").trim();
    if (!name) return;
    try {
      const id = await lane.run(() => createPlaylist(projectId, name));
      choices.current += 1;
      arrange({ type: "startOver", chosen: id });
      await list();
      messageBox("Playlist created. You can now reorder clips and click Save Playlist.");
    } catch (error) {
      console.error("Create playlist error:", error);
      messageBox("Failed to create playlist.");
    }
  }, [projectId, arrange, list, lane]);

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
      choices.current += 1;
      arrange({ type: "startOver", chosen: ORIGINAL });
      await list();
    } catch (error) {
      console.error("Delete playlist error:", error);
      messageBox("Failed to delete playlist.");
    }
  }, [view, playlists, arrange, list, lane]);

  return { playlists, saving, list, choose, create, save, remove };
}
