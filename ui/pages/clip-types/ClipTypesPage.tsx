// The clip types: the event categories clips are tagged with, listed as a table by sort
// order and name, with adding, editing in the row and deleting.
import { useCallback, useEffect, useId, useRef, useState } from "react";
import {
  codesForTypes,
  DEFAULT_CODE_SETTINGS,
  deleteClipTypeWithCodes,
  listCodeRowsOrNone,
  saveCodeSettings,
  type TypeCode,
} from "../../data/clipTypeCodes";
import { addClipType, type ClipType, listClipTypeRows, updateClipType } from "../../data/clipTypes";
import { type LabelSet, listLabelsOrNone, NO_LABELS } from "../../data/labels";
import { useOnlyLatestRequest } from "../../hooks/useOnlyLatestRequest";
import { Button } from "../../widgets/Button";
import { askDialog, messageBox } from "../../widgets/dialogs";
import { EmptyView } from "../../widgets/EmptyView";
import { ClipTypeIcon, PlusIcon } from "../../widgets/icons";
import { LoadingView } from "../../widgets/LoadingView";
import { Modal } from "../../widgets/Modal";
import { PageFrame } from "../../widgets/PageFrame";
import { ClipTypeTable } from "./ClipTypeTable";
import {
  type CodeTexts,
  codeTexts,
  deleteClipTypeQuestion,
  readClipType,
  readCodeTexts,
} from "./clipTypeInputs";
import { LabelsSection } from "./LabelsSection";
import { labelKeyHolders } from "./labelInputs";
import "../fields.css";
import "./clipTypes.css";

export default function ClipTypesPage() {
  const [types, setTypes] = useState<ClipType[]>([]);
  // Each type's key, mode and colour, in the order of `types`.
  const [codes, setCodes] = useState<TypeCode[]>([]);
  const [labelSet, setLabelSet] = useState<LabelSet>(NO_LABELS);
  const [loading, setLoading] = useState(true);
  const [addOpen, setAddOpen] = useState(false);
  const [newName, setNewName] = useState("");
  const [newSortOrder, setNewSortOrder] = useState("");
  // The number field shows text it cannot read as a number (such as "1e") but reports it as
  // empty; such text must not be stored as 0.
  const [newSortOrderUnreadable, setNewSortOrderUnreadable] = useState(false);
  const [editedId, setEditedId] = useState<number | null>(null);
  const [editedName, setEditedName] = useState("");
  const [editedSortOrder, setEditedSortOrder] = useState("");
  const [editedCode, setEditedCode] = useState<CodeTexts>(() => codeTexts(DEFAULT_CODE_SETTINGS));
  const listLoad = useOnlyLatestRequest();
  const busy = useRef({ adding: false, saving: false, deleting: false });
  const nameField = useId();
  const sortField = useId();

  const load = useCallback(async () => {
    const isLatest = listLoad();
    setLoading(true);
    try {
      const rows = await listClipTypeRows();
      // Settings that cannot be read leave every type with the defaults.
      const codeRows = await listCodeRowsOrNone();
      // Labels that cannot be read leave the section empty.
      const labels = await listLabelsOrNone();
      if (isLatest()) {
        setTypes(rows);
        setCodes(codesForTypes(rows, codeRows));
        setLabelSet(labels);
      }
    } catch (error) {
      console.error("Error loading clip types:", error);
      messageBox("Failed to load clip types.");
    } finally {
      if (isLatest()) setLoading(false);
    }
  }, [listLoad]);

  useEffect(() => {
    load();
  }, [load]);

  // After a change in the labels section only the labels are read again.
  const labelLoad = useOnlyLatestRequest();
  const reloadLabels = useCallback(async () => {
    const isLatest = labelLoad();
    const labels = await listLabelsOrNone();
    if (isLatest()) setLabelSet(labels);
  }, [labelLoad]);
  // Each clip type's key, named by its type: label keys must not take them.
  const typeKeys = types.map((type, i) => ({ name: type.name, key: codes[i]?.hotkey ?? null }));

  const openAdd = () => setAddOpen(true);
  const closeAdd = () => {
    setAddOpen(false);
    setNewName("");
    setNewSortOrder("");
    setNewSortOrderUnreadable(false);
  };

  const add = async () => {
    const input = readClipType(newName, newSortOrder, newSortOrderUnreadable);
    if ("refusal" in input) {
      messageBox(input.refusal);
      return;
    }
    if (busy.current.adding) return;
    busy.current.adding = true;
    try {
      await addClipType(input.name, input.sortOrder);
      closeAdd();
      load();
    } catch (error) {
      console.error("Error adding clip type:", error);
      messageBox("Failed to add clip type. Name might already exist.");
    } finally {
      busy.current.adding = false;
    }
  };

  const startEdit = (type: ClipType) => {
    setEditedId(type.id);
    setEditedName(type.name);
    setEditedSortOrder(String(type.sort_order));
    const code = codes.find((c) => c.clipTypeId === type.id);
    setEditedCode(codeTexts(code ?? DEFAULT_CODE_SETTINGS));
  };

  const cancelEdit = () => {
    setEditedId(null);
    setEditedName("");
    setEditedSortOrder("");
    setEditedCode(codeTexts(DEFAULT_CODE_SETTINGS));
  };

  const saveEdit = async () => {
    if (editedId === null) return;
    const input = readClipType(editedName, editedSortOrder);
    if ("refusal" in input) {
      messageBox(input.refusal);
      return;
    }
    // Every other type's key, named by the type's name as the list shows it.
    // Labels' keys share the key space.
    const others = [
      ...types.flatMap((type, i) =>
        type.id === editedId ? [] : [{ name: type.name, key: codes[i]?.hotkey ?? null }],
      ),
      ...labelKeyHolders(labelSet.groups, labelSet.labels),
    ];
    const code = readCodeTexts(editedCode, others);
    if ("refusal" in code) {
      messageBox(code.refusal);
      return;
    }
    if (busy.current.saving) return;
    busy.current.saving = true;
    try {
      await updateClipType(editedId, input.name, input.sortOrder);
      await saveCodeSettings(editedId, code.settings);
      cancelEdit();
      load();
    } catch (error) {
      console.error("Error updating clip type:", error);
      messageBox("Failed to update clip type.");
    } finally {
      busy.current.saving = false;
    }
  };

  const remove = async (type: ClipType) => {
    if (busy.current.deleting) return;
    busy.current.deleting = true;
    try {
      const yes = await askDialog(deleteClipTypeQuestion(type.name), {
        title: "Delete Clip Type",
        kind: "warning",
      });
      if (!yes) return;
      await deleteClipTypeWithCodes(type.id);
      if (editedId === type.id) cancelEdit();
      load();
    } catch (error) {
      console.error("Error deleting clip type:", error);
      messageBox("Failed to delete clip type.");
    } finally {
      busy.current.deleting = false;
    }
  };

  return (
    <div data-page="clip-types" style={{ display: "contents" }}>
      <PageFrame
        title="Clip Types"
        subtitle="Manage clip categories and their display order"
        back={{ label: "Back to Competitions", to: "/projects" }}
        actions={
          <Button variant="primary" icon={<PlusIcon />} onClick={openAdd}>
            Add Clip Type
          </Button>
        }
      >
        {loading ? (
          <LoadingView text="Loading clip types..." />
        ) : types.length === 0 ? (
          <EmptyView
            icon={ClipTypeIcon}
            heading="No clip types yet"
            text="Add your first clip type to get started"
            actionLabel="Add Clip Type"
            actionIcon={<PlusIcon />}
            onAction={openAdd}
          />
        ) : (
          <ClipTypeTable
            types={types}
            codes={codes}
            editedId={editedId}
            editor={{
              name: editedName,
              sortOrder: editedSortOrder,
              onName: setEditedName,
              onSortOrder: setEditedSortOrder,
              code: editedCode,
              onCode: setEditedCode,
              onSave: saveEdit,
              onCancel: cancelEdit,
            }}
            onEdit={startEdit}
            onDelete={remove}
          />
        )}
        {loading ? null : (
          <LabelsSection set={labelSet} typeKeys={typeKeys} changed={reloadLabels} />
        )}
        {/* No keyboard shortcut adds: Enter in the fields does nothing. */}
        <Modal
          isOpen={addOpen}
          onClose={closeAdd}
          title="Add New Clip Type"
          onConfirm={add}
          confirmLabel="Add"
        >
          <label className="tv-field-label" htmlFor={nameField}>
            Clip Name
          </label>
          <input
            id={nameField}
            className="tv-text-field"
            placeholder="e.g., Goal, Foul, Corner"
            // biome-ignore lint/a11y/noAutofocus: the dialog's field takes the focus as it opens
            autoFocus
            value={newName}
            onChange={(event) => setNewName(event.target.value)}
          />
          <label className="tv-field-label tv-field-label--spaced" htmlFor={sortField}>
            Sort Order
          </label>
          <input
            id={sortField}
            className="tv-text-field"
            type="number"
            placeholder="1, 2, 3..."
            value={newSortOrder}
            onChange={(event) => {
              setNewSortOrder(event.target.value);
              setNewSortOrderUnreadable(event.target.validity.badInput);
            }}
          />
          <p className="tv-field-hint">Lower numbers appear first in the list</p>
        </Modal>
      </PageFrame>
    </div>
  );
}
