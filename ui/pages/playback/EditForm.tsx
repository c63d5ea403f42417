// The edit form inside a clip card: clip type, start, end and note.
// Not the analysis page's form: one row across the list, its own texts, no keys of its own;
// the checks and the saving both pages share are clips-shared/useClipEdit.

import type { ClipType } from "../../data/clipTypes";
import { Button } from "../../widgets/Button";
import { Select } from "../../widgets/Select";
import type { EditFields } from "../clips-shared/editForm";

export interface EditFormProps {
  clipTypes: readonly ClipType[];
  fields: EditFields;
  onField: (name: keyof EditFields, value: string) => void;
  onSave: () => void;
  onCancel: () => void;
}

export function EditForm({ clipTypes, fields, onField, onSave, onCancel }: EditFormProps) {
  return (
    <div className="pb-edit" data-testid="edit-form">
      <Select
        className="pb-list pb-list--field"
        aria-label="Clip type"
        value={fields.clipTypeId}
        onChange={(event) => onField("clipTypeId", event.target.value)}
      >
        <option value="" disabled>
          Select clip type
        </option>
        {clipTypes.map((type) => (
          <option key={type.id} value={type.id}>
            {type.name}
          </option>
        ))}
      </Select>
      <input
        className="pb-field pb-field--time"
        placeholder="Start (seconds)"
        aria-label="Start (seconds)"
        value={fields.start}
        onChange={(event) => onField("start", event.target.value)}
      />
      <input
        className="pb-field pb-field--time"
        placeholder="End (seconds)"
        aria-label="End (seconds)"
        value={fields.end}
        onChange={(event) => onField("end", event.target.value)}
      />
      <input
        className="pb-field pb-field--note"
        placeholder="Note / Subtitle"
        aria-label="Note / Subtitle"
        value={fields.note}
        onChange={(event) => onField("note", event.target.value)}
      />
      <Button size="sm" className="pb-save-button" onClick={onSave}>
        Save
      </Button>
      <Button size="sm" variant="secondary" onClick={onCancel}>
        Cancel
      </Button>
    </div>
  );
}
