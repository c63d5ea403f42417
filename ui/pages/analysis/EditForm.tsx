// The edit form inside the edited clip's card.
// Not the playback page's form: a narrow column form whose fields keep their keys from the
// window's shortcuts; the checks and the saving both pages share are clips-shared/useClipEdit.
import type { ReactNode } from "react";
import type { ClipType } from "../../data/clipTypes";
import { Select } from "../../widgets/Select";
import type { EditFields } from "../clips-shared/editForm";
import { keepKeys } from "./useShortcuts";

interface EditFormProps {
  clipTypes: readonly ClipType[];
  fields: EditFields;
  onField: (name: keyof EditFields, value: string) => void;
  onSave: () => void;
  onCancel: () => void;
  // The clip's labels, under the note.
  labels?: ReactNode;
}

export function EditForm({ clipTypes, fields, onField, onSave, onCancel, labels }: EditFormProps) {
  return (
    <div className="an-edit" data-testid="edit-form">
      <Select
        className="an-input"
        aria-label="Clip type"
        value={fields.clipTypeId}
        onChange={(event) => onField("clipTypeId", event.currentTarget.value)}
      >
        {clipTypes.map((type) => (
          <option key={type.id} value={String(type.id)}>
            {type.name}
          </option>
        ))}
      </Select>
      <div className="an-edit-times">
        <input
          className="an-input"
          placeholder="Start (seconds)"
          value={fields.start}
          onChange={(event) => onField("start", event.currentTarget.value)}
          onKeyDown={keepKeys}
        />
        <input
          className="an-input"
          placeholder="End (seconds)"
          value={fields.end}
          onChange={(event) => onField("end", event.currentTarget.value)}
          onKeyDown={keepKeys}
        />
      </div>
      <input
        className="an-input"
        placeholder="Subtitle"
        value={fields.note}
        onChange={(event) => onField("note", event.currentTarget.value)}
        onKeyDown={keepKeys}
      />
      {labels}
      <div className="an-edit-actions">
        <button type="button" className="an-save-button" onClick={onSave}>
          Save
        </button>
        <button type="button" className="an-cancel-button" onClick={onCancel}>
          Cancel
        </button>
      </div>
    </div>
  );
}
