// The edit form that opens in one clip card at a time.
import { useCallback, useState } from "react";
import { messageBox } from "../../widgets/dialogs";
import { type Clip, type ClipType, updateClip } from "./clips";
import { checkEdit, type EditFields, EMPTY_FIELDS, editFields } from "./editForm";
import { useSyncedState } from "./useSyncedState";

export interface ClipEdit {
  editedId: string | null;
  // Readable at once by the key handler.
  isEditing(): boolean;
  fields: EditFields;
  open(clip: Clip): void;
  cancel(): void;
  // Closes the form if it is open on this clip.
  close(clipId: string): void;
  setField(name: keyof EditFields, value: string): void;
  save(): void;
}

export function useClipEdit(clipTypes: readonly ClipType[], reloadClips: () => void): ClipEdit {
  const [editedId, setEditedId, editedRef] = useSyncedState<string | null>(null);
  const [fields, setFields] = useState<EditFields>(EMPTY_FIELDS);

  const open = useCallback(
    (clip: Clip) => {
      setEditedId(clip.id);
      setFields(editFields(clip));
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

  const save = async () => {
    const id = editedRef.current;
    if (id === null) return;
    const check = checkEdit(
      fields,
      clipTypes.map((type) => type.id),
    );
    if (!check.ok) {
      messageBox(check.message);
      return;
    }
    try {
      await updateClip(id, check.change);
    } catch (error) {
      console.error("Clip update error:", error);
      messageBox("Could not update clip.");
      return;
    }
    // Closes the form unless another clip's edit was opened meanwhile.
    close(id);
    reloadClips();
  };

  return { editedId, isEditing, fields, open, cancel, close, setField, save };
}
