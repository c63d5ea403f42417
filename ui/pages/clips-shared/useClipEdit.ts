// The edit form that opens in one clip card at a time, on the analysis and the playback page.
import { useCallback, useRef, useState } from "react";
import { CLIP_CHANGED_ELSEWHERE, type ClipChange, loadedValues } from "../../data/clips";
import { useSyncedState } from "../../hooks/useSyncedState";
import { messageBox } from "../../widgets/dialogs";
import { checkEdit, type EditFields, type EditTexts, EMPTY_FIELDS, editFields } from "./editForm";

export interface ClipEdit {
  editedId: string | null;
  // Readable at once by a key handler, before React has drawn the change.
  isEditing(): boolean;
  fields: EditFields;
  open(clip: EditedClip): void;
  cancel(): void;
  // Closes the form if it is open on this clip.
  close(clipId: string): void;
  setField(name: keyof EditFields, value: string): void;
  save(): Promise<void>;
}

type EditedClip = { id: string } & Parameters<typeof editFields>[0];

export interface ClipEditOptions {
  texts: EditTexts;
  // With a list, the chosen clip type must be one of these ids.
  clipTypeIds?: readonly number[];
  // `loaded`: the clip's values when its form opened; the change is refused (with
  // CLIP_CHANGED_ELSEWHERE) when the stored clip has others by now.
  update: (clipId: string, change: ClipChange, loaded: ClipChange) => Promise<void>;
  // After a stored change: the page reads its clips again.
  saved: () => void;
}

export function useClipEdit({ texts, clipTypeIds, update, saved }: ClipEditOptions): ClipEdit {
  const [editedId, setEditedId, editedRef] = useSyncedState<string | null>(null);
  const [fields, setFields] = useState<EditFields>(EMPTY_FIELDS);
  const loaded = useRef<ClipChange | null>(null);

  // Opening another clip's form drops what was typed in the open one.
  const open = useCallback(
    (clip: EditedClip) => {
      setEditedId(clip.id);
      setFields(editFields(clip));
      loaded.current = loadedValues(clip);
    },
    [setEditedId],
  );
  const cancel = useCallback(() => {
    setEditedId(null);
    setFields(EMPTY_FIELDS);
  }, [setEditedId]);
  const setField = useCallback((name: keyof EditFields, value: string) => {
    setFields((old) => ({ ...old, [name]: value }));
  }, []);
  const close = useCallback(
    (clipId: string) => {
      if (editedRef.current === clipId) cancel();
    },
    [editedRef, cancel],
  );
  const isEditing = useCallback(() => editedRef.current !== null, [editedRef]);

  // A refused or failed save leaves the form open with what was typed.
  const save = async () => {
    const id = editedRef.current;
    const check = checkEdit(id === null ? null : fields, texts, clipTypeIds);
    if (!check.ok) {
      messageBox(check.message);
      return;
    }
    if (id === null) return;
    try {
      await update(id, check.change, loaded.current ?? check.change);
    } catch (error) {
      console.error("Clip update error:", error);
      messageBox(error === CLIP_CHANGED_ELSEWHERE ? CLIP_CHANGED_ELSEWHERE : texts.failed);
      return;
    }
    // Closes the form unless another clip's form was opened meanwhile.
    close(id);
    saved();
  };

  return { editedId, isEditing, fields, open, cancel, close, setField, save };
}
