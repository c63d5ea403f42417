// The clip types page's rules: the check of a typed name and sort order, and the delete
// question.
import { readNumber } from "../../lib/numbers";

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
