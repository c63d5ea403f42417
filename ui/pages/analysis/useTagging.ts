// The tagging flow: START and END marks at the player's time, the clip type and the note of
// the next clip, and saving it.
import { useCallback, useRef, useState } from "react";
import { insertClipWithId, type NewClip } from "../../data/clips";
import type { ClipType } from "../../data/clipTypes";
import { newId } from "../../data/ids";
import { useSyncedState } from "../../hooks/useSyncedState";
import { messageBox } from "../../widgets/dialogs";
import type { Player } from "../../widgets/player/Player";
import { clipSaver } from "./tagging";

export interface Tagging {
  start: number | null;
  end: number | null;
  note: string;
  clipTypeId: number | null;
  markStart(): void;
  markEnd(): void;
  setNote(note: string): void;
  setClipTypeId(id: number | null): void;
  save(): void;
}

// What the page does with a clip the tagging bar stores.
export interface SavedClips {
  // Told of each clip as its insert is sent (Ctrl+Z may take it back from then on); answers
  // whether the clip is still wanted once the insert has answered.
  sending?(id: string, clip: NewClip, written: Promise<void>): () => boolean;
  // The page's list, which shows a stored clip as soon as the insert has answered, ahead of
  // the reload after it.
  add?(id: string, clip: NewClip): void;
  // Told the id of each clip stored.
  stored?(id: string): void;
}

export function useTagging(
  videoId: string,
  player: Player,
  // The tagging type is the first of them until another is chosen.
  clipTypes: readonly ClipType[],
  reloadClips: () => void,
  savedClips: SavedClips = {},
): Tagging {
  const [start, setStart, startRef] = useSyncedState<number | null>(null);
  const [end, setEnd, endRef] = useSyncedState<number | null>(null);
  const [note, setNote, noteRef] = useSyncedState("");
  const [chosenType, setClipTypeId, chosenTypeRef] = useSyncedState<number | null>(null);
  const firstType = clipTypes[0]?.id ?? null;
  const clipTypeId = chosenType ?? firstType;
  const firstTypeRef = useRef(firstType);
  firstTypeRef.current = firstType;
  const savedRef = useRef(savedClips);
  savedRef.current = savedClips;

  // The player's time; 0 while there is no player.
  const now = useCallback(() => player.time(), [player]);
  const markStart = useCallback(() => setStart(now()), [setStart, now]);
  const markEnd = useCallback(() => setEnd(now()), [setEnd, now]);

  const [saver] = useState(() =>
    clipSaver({
      insert: async (clip) => {
        const id = newId();
        const written = insertClipWithId(id, clip);
        const wanted = savedRef.current.sending?.(id, clip, written);
        await written;
        if (wanted && !wanted()) return;
        savedRef.current.add?.(id, clip);
        savedRef.current.stored?.(id);
      },
      notify: messageBox,
      log: (label, error) => console.error(label, error),
      saved: () => {
        setStart(null);
        setEnd(null);
        setNote("");
        reloadClips();
      },
    }),
  );
  const save = useCallback(() => {
    saver({
      videoId,
      clipTypeId: chosenTypeRef.current ?? firstTypeRef.current,
      start: startRef.current,
      end: endRef.current,
      note: noteRef.current,
    });
  }, [saver, videoId, chosenTypeRef, startRef, endRef, noteRef]);

  return { start, end, note, clipTypeId, markStart, markEnd, setNote, setClipTypeId, save };
}
