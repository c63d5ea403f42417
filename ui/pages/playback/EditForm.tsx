// The edit form inside a clip card: clip type, start, end and note.
import { Button } from "../../widgets/Button";
import type { EditFields } from "./model/editForm";
import type { ClipType } from "./model/types";
import { Select } from "./Select";

export interface EditFormProps {
  clipTypes: readonly ClipType[];
  fields: EditFields;
  onChange: (fields: EditFields) => void;
  onSave: () => void;
  onCancel: () => void;
}

export function EditForm({ clipTypes, fields, onChange, onSave, onCancel }: EditFormProps) {
  const set = (change: Partial<EditFields>) => onChange({ ...fields, ...change });
  return (
    <div className="pb-edit" data-testid="edit-form">
      <Select
        className="pb-select--field"
        aria-label="Clip type"
        value={fields.clipTypeId ?? ""}
        onChange={(event) =>
          set({ clipTypeId: event.target.value === "" ? null : Number(event.target.value) })
        }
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
        onChange={(event) => set({ start: event.target.value })}
      />
      <input
        className="pb-field pb-field--time"
        placeholder="End (seconds)"
        aria-label="End (seconds)"
        value={fields.end}
        onChange={(event) => set({ end: event.target.value })}
      />
      <input
        className="pb-field pb-field--note"
        placeholder="Note / Subtitle"
        aria-label="Note / Subtitle"
        value={fields.note}
        onChange={(event) => set({ note: event.target.value })}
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
