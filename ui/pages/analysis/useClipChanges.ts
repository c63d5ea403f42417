// Editing a clip in its card (with its labels) and deleting it after the question.
import { useCallback, useMemo, useRef, useState } from "react";
import {
  type Clip,
  type ClipChange,
  changedElsewhere,
  clipChangeStatements,
  deleteClip,
  updateClip,
} from "../../data/clips";
import type { ClipType } from "../../data/clipTypes";
import { setClipLabels } from "../../data/labels";
import { askDialog, messageBox } from "../../widgets/dialogs";
import type { EditTexts } from "../clips-shared/editForm";
import { type ClipEdit, useClipEdit } from "../clips-shared/useClipEdit";
import type { PageLabels } from "../clips-shared/useLabels";

const EDIT_TEXTS: EditTexts = {
  noClipType: "Please select a clip type.",
  notNumbers: "START and END must be numeric.",
  endNotAfterStart: "END must be greater than START.",
  failed: "Could not update clip.",
};

export interface ClipChanges {
  edit: ClipEdit;
  // The labels chosen in the edit form; stored with the clip's own change.
  editLabels: string[];
  setEditLabels(labels: string[]): void;
  startEdit(clip: Clip): void;
  remove(clip: Clip): Promise<void>;
}

export function useClipChanges({
  clipTypes,
  labels,
  reloadClips,
  forgetStored,
}: {
  clipTypes: readonly ClipType[];
  labels: PageLabels;
  reloadClips: () => void;
  // A deleted clip is no longer one the label panel can act on.
  forgetStored: (clipId: string) => void;
}): ClipChanges {
  const [editLabels, setEditLabels] = useState<string[]>([]);
  const editLabelsRef = useRef(editLabels);
  editLabelsRef.current = editLabels;
  const hasLabels = labels.set.labels.length > 0;
  const clipTypeIds = useMemo(() => clipTypes.map((type) => type.id), [clipTypes]);
  const edit = useClipEdit({
    texts: EDIT_TEXTS,
    clipTypeIds,
    update: hasLabels
      ? async (id: string, change: ClipChange, loaded: ClipChange) => {
          try {
            await setClipLabels(
              id,
              editLabelsRef.current,
              clipChangeStatements(id, change, loaded),
            );
          } catch (error) {
            throw await changedElsewhere(error, id, loaded);
          }
        }
      : updateClip,
    saved: () => {
      reloadClips();
      labels.reload();
    },
  });
  const openEdit = edit.open;
  const { labelsOf } = labels;
  const startEdit = useCallback(
    (clip: Clip) => {
      openEdit(clip);
      setEditLabels([...(labelsOf.get(clip.id) ?? [])]);
    },
    [openEdit, labelsOf],
  );
  // Kept from render to render, so the clip cards are not all drawn again on every change of
  // the list.
  const closeEdit = edit.close;
  const reloadLabels = labels.reload;
  const remove = useCallback(
    async (clip: Clip) => {
      let yes = false;
      try {
        yes = await askDialog("Are you sure you want to delete this clip?", {
          title: "Delete Clip",
          kind: "warning",
        });
      } catch (error) {
        console.error("Clip delete error", error);
      }
      if (!yes) return;
      // Ctrl+Z pressed while the delete is on its way must not reach this clip: it is off the
      // list of clips to take back from the answer "Yes" on.
      forgetStored(clip.id);
      try {
        await deleteClip(clip.id);
      } catch (error) {
        console.error("Clip delete error", error);
        messageBox("Could not delete clip.");
        return;
      }
      // A form open on the deleted clip has nothing left to edit.
      closeEdit(clip.id);
      reloadClips();
      reloadLabels();
    },
    [closeEdit, reloadClips, reloadLabels, forgetStored],
  );
  return { edit, editLabels, setEditLabels, startEdit, remove };
}
