// The labels section of the clip types page: label groups, each with its labels, added,
// renamed, moved up and down, and deleted (after a question that says how many clips carry
// them). Keys share one space with the clip types' keys.
import { useRef, useState } from "react";
import {
  addLabel,
  addLabelGroup,
  countGroupClips,
  countLabelClips,
  deleteLabel,
  deleteLabelGroup,
  type Label,
  type LabelGroup,
  type LabelSet,
  orderLabelGroups,
  orderLabels,
  updateLabel,
  updateLabelGroup,
} from "../../data/labels";
import { hotkeyLabel, type KeyHolder } from "../../lib/hotkeys";
import { colorName, PALETTE, readColor } from "../../lib/palette";
import { askDialog, messageBox } from "../../widgets/dialogs";
import { IconButton } from "../../widgets/IconButton";
import { BinIcon, PencilIcon } from "../../widgets/icons";
import {
  deleteGroupQuestion,
  deleteLabelQuestion,
  labelKeyHolders,
  moved,
  readLabel,
  readName,
} from "./labelInputs";
import "./labelsSection.css";

interface LabelsSectionProps {
  set: LabelSet;
  // The clip types' keys, named by their types.
  typeKeys: readonly KeyHolder[];
  // Reads the labels again after every change.
  changed: () => void;
}

// Runs one change at a time; a failure is logged and shown with `failed`.
function useChange(changed: () => void) {
  const busy = useRef(false);
  return async (label: string, failed: string, run: () => Promise<boolean | undefined>) => {
    if (busy.current) return false;
    busy.current = true;
    try {
      const done = await run();
      if (done !== false) changed();
      return done !== false;
    } catch (error) {
      console.error(label, error);
      messageBox(failed);
      return false;
    } finally {
      busy.current = false;
    }
  };
}

type Change = ReturnType<typeof useChange>;

// A name (and key) read from the fields: refused with a message, or written as one change.
async function submit<T extends object>(
  change: Change,
  input: T | { refusal: string },
  [label, failed]: readonly [string, string],
  write: (input: T) => Promise<unknown>,
) {
  if ("refusal" in input) {
    messageBox(input.refusal);
    return false;
  }
  return change(label, failed, async () => {
    await write(input);
    return true;
  });
}

// Moves `id` one place among `ids` and stores the new order.
function reorder(
  change: Change,
  ids: string[],
  id: string,
  by: -1 | 1,
  [label, failed]: readonly [string, string],
  store: (ids: string[]) => Promise<void>,
) {
  const order = moved(ids, id, by);
  if (!order) return;
  change(label, failed, async () => {
    await store(order);
    return true;
  });
}

// Deletes after a question that says how many clips carry what goes.
function removeAsking(
  change: Change,
  [label, failed]: readonly [string, string],
  question: (clips: number) => string,
  title: string,
  count: () => Promise<number>,
  remove: () => Promise<void>,
) {
  return change(label, failed, async () => {
    const yes = await askDialog(question(await count()), { title, kind: "warning" });
    if (!yes) return false;
    await remove();
    return true;
  });
}

export function LabelsSection({ set, typeKeys, changed }: LabelsSectionProps) {
  const [newGroup, setNewGroup] = useState("");
  const change = useChange(changed);

  const addGroup = async () => {
    const done = await submit(
      change,
      readName(newGroup, "Group"),
      ["Error adding label group:", "Failed to add label group. Name might already exist."],
      (input) => addLabelGroup(input.name, null, false),
    );
    if (done) setNewGroup("");
  };

  return (
    <section className="tv-labels" data-testid="labels-section">
      <div className="tv-labels-head">
        <div>
          <h2 className="tv-labels-title">Labels</h2>
          <p className="tv-labels-subtitle">
            Say how and who: groups such as Outcome or Side, with the labels clips can carry
          </p>
        </div>
        <div className="tv-labels-add">
          <AddField
            label="New group name"
            placeholder="e.g., Outcome, Side, Player"
            value={newGroup}
            onChange={setNewGroup}
            onEnter={addGroup}
          />
          <button type="button" className="tv-row-button tv-row-button--save" onClick={addGroup}>
            Add Group
          </button>
        </div>
      </div>
      {set.groups.length === 0 ? (
        <p className="tv-labels-empty">No label groups yet</p>
      ) : (
        set.groups.map((group) => (
          <GroupPanel key={group.id} group={group} set={set} typeKeys={typeKeys} change={change} />
        ))
      )}
    </section>
  );
}

interface GroupPanelProps {
  group: LabelGroup;
  set: LabelSet;
  typeKeys: readonly KeyHolder[];
  change: Change;
}

function GroupPanel({ group, set, typeKeys, change }: GroupPanelProps) {
  const labels = set.labels.filter((label) => label.group_id === group.id);
  const [editing, setEditing] = useState(false);
  const [name, setName] = useState(group.name);
  const [color, setColor] = useState(group.color ?? "");
  const [several, setSeveral] = useState(group.several);
  const [newLabel, setNewLabel] = useState("");
  const [newKey, setNewKey] = useState("");
  const [editedLabel, setEditedLabel] = useState<string | null>(null);

  const startEdit = () => {
    setName(group.name);
    setColor(group.color ?? "");
    setSeveral(group.several);
    setEditing(true);
  };
  const save = async () => {
    const done = await submit(
      change,
      readName(name, "Group"),
      ["Error updating label group:", "Failed to update label group."],
      (input) => updateLabelGroup(group.id, input.name, readColor(color), several),
    );
    if (done) setEditing(false);
  };
  const move = (by: -1 | 1) =>
    reorder(
      change,
      set.groups.map((g) => g.id),
      group.id,
      by,
      ["Error ordering label groups:", "Failed to reorder label groups."],
      orderLabelGroups,
    );
  const remove = () =>
    removeAsking(
      change,
      ["Error deleting label group:", "Failed to delete label group."],
      (clips) => deleteGroupQuestion(group.name, labels.length, clips),
      "Delete Label Group",
      () => countGroupClips(group.id),
      () => deleteLabelGroup(group.id),
    );
  const add = async () => {
    const done = await submit(
      change,
      readLabel(newLabel, newKey, [...typeKeys, ...labelKeyHolders(set.groups, set.labels)]),
      ["Error adding label:", "Failed to add label. Name might already exist in this group."],
      (input) => addLabel(group.id, input.name, input.hotkey),
    );
    if (done) {
      setNewLabel("");
      setNewKey("");
    }
  };

  return (
    <div className="tv-label-group" data-testid="label-group" data-group-name={group.name}>
      <div className="tv-label-group-head">
        {editing ? (
          <>
            <input
              className="tv-row-field tv-row-field--name"
              aria-label="Group name"
              // biome-ignore lint/a11y/noAutofocus: the editor takes the focus as it opens
              autoFocus
              value={name}
              onChange={(event) => setName(event.target.value)}
            />
            <select
              className="tv-row-field"
              aria-label="Group colour"
              value={color}
              onChange={(event) => setColor(event.target.value)}
            >
              <option value="">No colour</option>
              {PALETTE.map((c) => (
                <option key={c.value} value={c.value}>
                  {c.name}
                </option>
              ))}
            </select>
            <label className="tv-label-several">
              <input
                type="checkbox"
                checked={several}
                onChange={(event) => setSeveral(event.target.checked)}
              />
              Several per clip
            </label>
            <SaveCancel onSave={save} onCancel={() => setEditing(false)} />
          </>
        ) : (
          <>
            <span
              className="tv-label-group-name"
              style={group.color ? { borderColor: group.color } : undefined}
              title={group.color ? colorName(group.color) : undefined}
            >
              {group.name}
            </span>
            <span className="tv-label-group-rule">
              {group.several ? "several per clip" : "one per clip"}
            </span>
            <span className="tv-spacer" />
            <RowActions noun="group" onMove={move} onEdit={startEdit} onDelete={remove} />
          </>
        )}
      </div>
      <ul className="tv-label-list">
        {labels.map((label) => (
          <LabelRow
            key={label.id}
            label={label}
            labels={labels}
            set={set}
            typeKeys={typeKeys}
            editing={editedLabel === label.id}
            onEdit={(on) => setEditedLabel(on ? label.id : null)}
            change={change}
          />
        ))}
      </ul>
      <div className="tv-labels-add">
        <AddField
          label="New label name"
          placeholder="New label"
          value={newLabel}
          onChange={setNewLabel}
          onEnter={add}
        />
        <AddField
          label="New label key"
          placeholder="Key"
          value={newKey}
          onChange={setNewKey}
          onEnter={add}
          keyField
        />
        <button type="button" className="tv-row-button tv-row-button--save" onClick={add}>
          Add Label
        </button>
      </div>
    </div>
  );
}

interface AddFieldProps {
  label: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
  // Enter adds, as the button beside the field does.
  onEnter: () => void;
  keyField?: boolean;
}

function AddField({ label, placeholder, value, onChange, onEnter, keyField }: AddFieldProps) {
  return (
    <input
      className={keyField ? "tv-row-field tv-label-key-field" : "tv-row-field"}
      aria-label={label}
      placeholder={placeholder}
      value={value}
      onChange={(event) => onChange(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === "Enter") onEnter();
      }}
    />
  );
}

function SaveCancel({ onSave, onCancel }: { onSave: () => void; onCancel: () => void }) {
  return (
    <>
      <button type="button" className="tv-row-button tv-row-button--save" onClick={onSave}>
        Save
      </button>
      <button type="button" className="tv-row-button tv-row-button--cancel" onClick={onCancel}>
        Cancel
      </button>
    </>
  );
}

interface RowActionsProps {
  // "group" or "label", in the buttons' names.
  noun: string;
  onMove: (by: -1 | 1) => void;
  onEdit: () => void;
  onDelete: () => void;
}

function RowActions({ noun, onMove, onEdit, onDelete }: RowActionsProps) {
  return (
    <>
      <button type="button" className="tv-move-button" title="Move up" onClick={() => onMove(-1)}>
        ↑
      </button>
      <button type="button" className="tv-move-button" title="Move down" onClick={() => onMove(1)}>
        ↓
      </button>
      <IconButton tone="edit" label={`Edit ${noun}`} onClick={onEdit}>
        <PencilIcon size={14} />
      </IconButton>
      <IconButton tone="delete" label={`Delete ${noun}`} onClick={onDelete}>
        <BinIcon size={14} />
      </IconButton>
    </>
  );
}

interface LabelRowProps {
  label: Label;
  // The labels of its group, in order.
  labels: readonly Label[];
  set: LabelSet;
  typeKeys: readonly KeyHolder[];
  editing: boolean;
  onEdit: (on: boolean) => void;
  change: Change;
}

function LabelRow({ label, labels, set, typeKeys, editing, onEdit, change }: LabelRowProps) {
  const [name, setName] = useState(label.name);
  const [key, setKey] = useState(hotkeyLabel(label.hotkey));
  const open = () => {
    setName(label.name);
    setKey(hotkeyLabel(label.hotkey));
    onEdit(true);
  };
  const save = async () => {
    const others = [...typeKeys, ...labelKeyHolders(set.groups, set.labels, label.id)];
    const done = await submit(
      change,
      readLabel(name, key, others),
      ["Error updating label:", "Failed to update label."],
      (input) => updateLabel(label.id, input.name, input.hotkey),
    );
    if (done) onEdit(false);
  };
  const move = (by: -1 | 1) =>
    reorder(
      change,
      labels.map((l) => l.id),
      label.id,
      by,
      ["Error ordering labels:", "Failed to reorder labels."],
      orderLabels,
    );
  const remove = () =>
    removeAsking(
      change,
      ["Error deleting label:", "Failed to delete label."],
      (clips) => deleteLabelQuestion(label.name, clips),
      "Delete Label",
      () => countLabelClips(label.id),
      () => deleteLabel(label.id),
    );

  if (editing) {
    return (
      <li className="tv-label-row" data-testid="label-row">
        <input
          className="tv-row-field tv-row-field--name"
          aria-label="Label name"
          // biome-ignore lint/a11y/noAutofocus: the editor takes the focus as it opens
          autoFocus
          value={name}
          onChange={(event) => setName(event.target.value)}
        />
        <input
          className="tv-row-field tv-label-key-field"
          aria-label="Label key"
          placeholder="–"
          value={key}
          onChange={(event) => setKey(event.target.value)}
        />
        <SaveCancel onSave={save} onCancel={() => onEdit(false)} />
      </li>
    );
  }
  return (
    <li className="tv-label-row" data-testid="label-row" data-label-name={label.name}>
      <span className="tv-label-name">{label.name}</span>
      <span className="tv-key-chip" data-testid="label-key">
        {hotkeyLabel(label.hotkey) || "–"}
      </span>
      <span className="tv-spacer" />
      <RowActions noun="label" onMove={move} onEdit={open} onDelete={remove} />
    </li>
  );
}
