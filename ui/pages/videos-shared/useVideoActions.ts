// Play, rename and delete on library video cards, as the video library and the add-video
// page both offer them. The page reloads its list through `reload` after a change.
import { useCallback, useRef, useState } from "react";
import { deleteVideo, renameVideo, type Video } from "../../data/videos";
import { useOnlyLatestRequest } from "../../hooks/useOnlyLatestRequest";
import { askDialog, messageBox } from "../../widgets/dialogs";
import type { PlayingVideo } from "./PlayerPanel";
import { type PlayTexts, streamFor } from "./streamUrl";
import type { NameEditing } from "./VideoCard";

// "Are you sure you want to delete "Final"?" and the consequence on the next line.
export const deleteVideoQuestion = (name: string): string =>
  `Are you sure you want to delete "${name}"?\nThis will also remove all clips and project connections.`;

export function useVideoActions(playTexts: PlayTexts, reload: () => void) {
  const [playing, setPlaying] = useState<PlayingVideo | null>(null);
  const [editedId, setEditedId] = useState<string | null>(null);
  const [editedName, setEditedName] = useState("");
  // A later press of "Play" wins over an earlier one that answers late, and a closed player
  // takes no URL that was on its way.
  const play = useOnlyLatestRequest();
  const saving = useRef(false);
  const deleting = useRef(false);

  // Each press counts, so pressing it again on the same video starts it over.
  const presses = useRef(0);
  const startPlaying = useCallback(
    async (video: Video) => {
      const isLatest = play();
      const serial = ++presses.current;
      const found = await streamFor(video, playTexts);
      if (found === null || !isLatest()) return;
      setPlaying({ id: video.id, name: video.name, ...found, serial });
    },
    [playTexts, play],
  );

  // The panel goes away; it stops its player as it goes.
  const closePlayer = useCallback(() => {
    play();
    setPlaying(null);
  }, [play]);

  const startEdit = useCallback((video: Video) => {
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
    async (video: Video) => {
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

  // The name editor's state for a card, while that card's video is the one being edited.
  const editingFor = (video: Video): NameEditing | undefined =>
    editedId === video.id
      ? { name: editedName, onName: setEditedName, onSave: saveEdit, onCancel: cancelEdit }
      : undefined;

  return {
    playing,
    play: startPlaying,
    closePlayer,
    editedId,
    editedName,
    setEditedName,
    startEdit,
    cancelEdit,
    saveEdit,
    remove,
    editingFor,
  };
}
