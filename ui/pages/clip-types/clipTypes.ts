// Clip types as the page reads and writes them: the statements, the check of a typed name and
// sort order, and the delete question.
import { readNumber } from "../../lib/numbers";

export interface ClipType {
  id: number;
  name: string;
  sort_order: number;
  created_at: string;
}

// By sort order, then by name under SQLite's own comparison (upper case before lower case).
export const SELECT_CLIP_TYPES = "SELECT * FROM clip_types ORDER BY sort_order ASC, name ASC";

export const INSERT_CLIP_TYPE =
  "INSERT INTO clip_types (name, sort_order, created_at) VALUES ($1, $2, datetime('now'))";

export const UPDATE_CLIP_TYPE = "UPDATE clip_types SET name = $1, sort_order = $2 WHERE id = $3";

export const DELETE_CLIP_TYPE = "DELETE FROM clip_types WHERE id = $1";

export type ClipTypeInput = { name: string; sortOrder: number } | { refusal: string };

// The trimmed name and the sort order as a number, or the message that refuses them; the
// name is checked first. `unreadable` marks a sort order field whose text is no number
// although the field reports it as empty.
export function readClipType(name: string, sortOrder: string, unreadable = false): ClipTypeInput {
  const trimmed = name.trim();
  if (!trimmed) return { refusal: "Clip name is required." };
  const order = unreadable ? null : readNumber(sortOrder);
  if (order === null) return { refusal: "Sort order must be a number." };
  return { name: trimmed, sortOrder: order };
}

export const deleteClipTypeQuestion = (name: string): string =>
  `Are you sure you want to delete "${name}"?\nThis will affect all clips using this type.`;
