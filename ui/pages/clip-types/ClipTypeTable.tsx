// The clip types as a table: position, name, sort order, the code columns, date and actions
// per row, or the row editor in the row of the edited type.

import type { TypeCode } from "../../data/clipTypeCodes";
import type { ClipType } from "../../data/clipTypes";
import { defaultColor } from "../../lib/palette";
import { DateText } from "../../widgets/DateText";
import { IconButton } from "../../widgets/IconButton";
import { BinIcon, PencilIcon } from "../../widgets/icons";
import { CodeCells, CodeHeaders, EditedCodeCells } from "./CodeCells";
import type { CodeTexts } from "./clipTypeInputs";
import "./clipTypes.css";

export interface RowEditor {
  name: string;
  sortOrder: string;
  onName: (text: string) => void;
  onSortOrder: (text: string) => void;
  code: CodeTexts;
  onCode: (texts: CodeTexts) => void;
  onSave: () => void;
  onCancel: () => void;
}

export interface ClipTypeTableProps {
  types: ClipType[];
  // The code settings of `types`, in the same order.
  codes: readonly TypeCode[];
  editedId: number | null;
  editor: RowEditor;
  onEdit: (type: ClipType) => void;
  onDelete: (type: ClipType) => void;
}

export function ClipTypeTable({
  types,
  codes,
  editedId,
  editor,
  onEdit,
  onDelete,
}: ClipTypeTableProps) {
  return (
    <div className="tv-clip-table-panel">
      <table className="tv-clip-table">
        <thead>
          <tr>
            <th className="tv-col-position">#</th>
            <th className="tv-col-name">Clip Name</th>
            <th className="tv-col-centre">Sort Order</th>
            <CodeHeaders />
            <th className="tv-col-centre">Created</th>
            <th className="tv-col-actions">Actions</th>
          </tr>
        </thead>
        <tbody>
          {types.map((type, index) => (
            <tr key={type.id}>
              {/* The place in the list, not the id. */}
              <td className="tv-col-position">{index + 1}</td>
              {type.id === editedId ? (
                <EditedCells
                  type={type}
                  code={codes[index]}
                  placeColor={defaultColor(index)}
                  editor={editor}
                />
              ) : (
                <>
                  <td className="tv-col-name">
                    <span className="tv-clip-name">{type.name}</span>
                  </td>
                  <td className="tv-col-centre">
                    <span className="tv-sort-chip">{type.sort_order}</span>
                  </td>
                  <CodeCells code={codes[index]} />
                  <td className="tv-col-centre tv-clip-date">
                    <DateText value={type.created_at} />
                  </td>
                  <td className="tv-col-actions">
                    <div className="tv-row-actions">
                      <IconButton tone="edit" label="Edit" onClick={() => onEdit(type)}>
                        <PencilIcon size={14} />
                      </IconButton>
                      <IconButton tone="delete" label="Delete" onClick={() => onDelete(type)}>
                        <BinIcon size={14} />
                      </IconButton>
                    </div>
                  </td>
                </>
              )}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

// The row editor: plain text fields (the sort order is read as a number only on Save).
function EditedCells({
  type,
  code,
  placeColor,
  editor,
}: {
  type: ClipType;
  code: TypeCode;
  placeColor: string;
  editor: RowEditor;
}) {
  return (
    <>
      <td className="tv-col-name">
        <input
          className="tv-row-field tv-row-field--name"
          aria-label="Clip name"
          // biome-ignore lint/a11y/noAutofocus: the row editor takes the focus as it opens
          autoFocus
          value={editor.name}
          onChange={(event) => editor.onName(event.target.value)}
        />
      </td>
      <td className="tv-col-centre">
        <input
          className="tv-row-field tv-row-field--sort"
          aria-label="Sort order"
          value={editor.sortOrder}
          onChange={(event) => editor.onSortOrder(event.target.value)}
        />
      </td>
      <EditedCodeCells
        code={code}
        placeColor={placeColor}
        texts={editor.code}
        onTexts={editor.onCode}
      />
      <td className="tv-col-centre tv-clip-date">
        <DateText value={type.created_at} />
      </td>
      <td className="tv-col-actions">
        <div className="tv-row-actions">
          <button
            type="button"
            className="tv-row-button tv-row-button--save"
            onClick={editor.onSave}
          >
            Save
          </button>
          <button
            type="button"
            className="tv-row-button tv-row-button--cancel"
            onClick={editor.onCancel}
          >
            Cancel
          </button>
        </div>
      </td>
    </>
  );
}
