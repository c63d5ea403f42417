// The edit form on a clip card: its fields when it opens, and the checks of "Save".
import { readNumber } from "../../../lib/numbers";
import type { ClipUpdate } from "./clipData";
import type { ProjectClip } from "./types";

export interface EditFields {
  // The chosen clip type; null while none is chosen.
  clipTypeId: number | null;
  start: string;
  end: string;
  note: string;
}

export const EMPTY_EDIT_FIELDS: EditFields = { clipTypeId: null, start: "", end: "", note: "" };

// The clip's values; times as the shortest decimal texts that read back as the same numbers.
export function editFieldsFor(clip: ProjectClip): EditFields {
  return {
    clipTypeId: clip.clip_type_id,
    start: String(clip.start),
    end: String(clip.end),
    note: clip.note ?? "",
  };
}

export type EditCheck = { ok: true; update: ClipUpdate } | { ok: false; message: string };

// What "Save" stores, or the message that keeps the form open. Blank times read as 0.
export function checkEdit(editing: boolean, fields: EditFields): EditCheck {
  if (!editing || fields.clipTypeId === null) {
    return { ok: false, message: "Please select a clip type." };
  }
  const start = readNumber(fields.start);
  const end = readNumber(fields.end);
  if (start === null || end === null) {
    return { ok: false, message: "START and END must be numbers." };
  }
  if (!(end > start)) return { ok: false, message: "END must be greater than START." };
  return {
    ok: true,
    update: { clipTypeId: fields.clipTypeId, start, end, note: fields.note.trim() },
  };
}
