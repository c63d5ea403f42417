// Play, rename and delete on library video cards, as the video library and the add-video
// page both offer them. The page reloads its list through `reload` after a change.
import { useCallback, useRef, useState } from "react";
import { askDialog, messageBox } from "../../widgets/dialogs";
import type { PlayingVideo } from "./PlayerPanel";
import { type PlayTexts, streamUrlFor } from "./streamUrl";
import { deleteVideo, deleteVideoQuestion, renameVideo, type VideoRow } from "./video";

export function useVideoActions(playTexts: PlayTexts, reload: () => void) {
  const [playing, setPlaying] = useState<PlayingVideo | null>(null);
  const [editedId, setEditedId] = useState<string | null>(null);
  const [editedName, setEditedName] = useState("");
  const plays = useRef(0);
  const saving = useRef(false);
  const deleting = useRef(false);

  const play = useCallback(
    async (video: VideoRow) => {
      const serial = ++plays.current;
      const url = await streamUrlFor(video, playTexts);
      // A later press of "Play" wins over an earlier one that answers late.
      if (url === null || serial !== plays.current) return;
      setPlaying({ id: video.id, name: video.name, url, serial });
    },
    [playTexts],
  );

  // The panel goes away; it stops its player as it goes.
  const closePlayer = useCallback(() => {
    plays.current++;
    setPlaying(null);
  }, []);

  const startEdit = useCallback((video: VideoRow) => {
    setEditedId(video.id);
    setEditedName(video.name);
  }, []);

  const cancelEdit = useCallback(() => {
    setEditedId(null);
    setEditedName("");
  }, []);

  const saveEdit = useCallback(async () => {
    if (editedId === null || saving.current) return;
    const name = editedName.trim();
    if (!name) {
      messageBox("Video name cannot be empty.");
      return;
    }
    saving.current = true;
    try {
      await renameVideo(editedId, name);
      setPlaying((p) => (p && p.id === editedId ? { ...p, name } : p));
      setEditedId(null);
      setEditedName("");
      reload();
    } catch (error) {
      console.error("Error updating video name:", error);
      messageBox("Failed to update video name.");
    } finally {
      saving.current = false;
    }
  }, [editedId, editedName, reload]);

  const remove = useCallback(
    async (video: VideoRow) => {
      if (deleting.current) return;
      deleting.current = true;
      try {
        const yes = await askDialog(deleteVideoQuestion(video.name), {
          title: "Delete Video",
          kind: "warning",
        });
        if (!yes) return;
        await deleteVideo(video.id);
        setPlaying((p) => (p?.id === video.id ? null : p));
        if (editedId === video.id) {
          setEditedId(null);
          setEditedName("");
        }
        reload();
      } catch (error) {
        console.error("Error deleting video:", error);
        messageBox("Failed to delete video.");
      } finally {
        deleting.current = false;
      }
    },
    [editedId, reload],
  );

  return {
    playing,
    play,
    closePlayer,
    editedId,
    editedName,
    setEditedName,
    startEdit,
    cancelEdit,
    saveEdit,
    remove,
  };
}
