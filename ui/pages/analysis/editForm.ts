// The edit form of a clip card: its four texts and what saving them stores.
import { readNumber } from "../../lib/numbers";
import type { ClipChange } from "./clips";

export interface EditFields {
  clipTypeId: string;
  start: string;
  end: string;
  note: string;
}

export const EMPTY_FIELDS: EditFields = { clipTypeId: "", start: "", end: "", note: "" };

// The clip's values as typed texts; numbers as the shortest text that reads back as the same
// number (12.5, 75).
export function editFields(clip: {
  clip_type_id: number;
  start: number;
  end: number;
  note: string | null;
}): EditFields {
  return {
    clipTypeId: String(clip.clip_type_id),
    start: String(clip.start),
    end: String(clip.end),
    note: clip.note ?? "",
  };
}

export type EditCheck = { ok: true; change: ClipChange } | { ok: false; message: string };

// Reads the texts as numbers (blanks around them ignored, an empty text is 0). The clip type
// must be one of the loaded types: a clip moved to a type that does not exist would drop out
// of every list.
export function checkEdit(fields: EditFields, clipTypeIds: readonly number[]): EditCheck {
  const clipTypeId = fields.clipTypeId.trim() === "" ? null : readNumber(fields.clipTypeId);
  if (clipTypeId === null || !clipTypeIds.includes(clipTypeId)) {
    return { ok: false, message: "Please select a clip type." };
  }
  const start = readNumber(fields.start);
  const end = readNumber(fields.end);
  if (start === null || end === null) {
    return { ok: false, message: "START and END must be numeric." };
  }
  if (!(end > start)) return { ok: false, message: "END must be greater than START." };
  return { ok: true, change: { clipTypeId, start, end, note: fields.note.trim() } };
}
