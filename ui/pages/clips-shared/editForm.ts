// The edit form on a clip card, on the analysis and the playback page: its four texts when it
// opens, and what "Save" stores or the message that keeps the form open. Each page words the
// messages itself.
import type { ClipChange } from "../../data/clips";
import { readNumber } from "../../lib/numbers";

export interface EditFields {
  // The drop-down list's value: the chosen clip type's id as text, "" while none is chosen.
  clipTypeId: string;
  start: string;
  end: string;
  note: string;
}

export const EMPTY_FIELDS: EditFields = { clipTypeId: "", start: "", end: "", note: "" };

export interface EditTexts {
  noClipType: string;
  notNumbers: string;
  endNotAfterStart: string;
  // Shown when the update fails.
  failed: string;
}

// The clip's values as texts; numbers as the shortest text that reads back as the same
// number (12.5, 75), a null note as empty.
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

// `fields` is null when no clip is being edited. Texts read as numbers (blanks around them
// ignored, an empty text is 0). With `clipTypeIds`, the clip type must be one of them: a clip
// moved to a type that does not exist would drop out of every list.
export function checkEdit(
  fields: EditFields | null,
  texts: EditTexts,
  clipTypeIds?: readonly number[],
): EditCheck {
  const clipTypeId =
    fields === null || fields.clipTypeId.trim() === "" ? null : readNumber(fields.clipTypeId);
  if (
    fields === null ||
    clipTypeId === null ||
    (clipTypeIds && !clipTypeIds.includes(clipTypeId))
  ) {
    return { ok: false, message: texts.noClipType };
  }
  const start = readNumber(fields.start);
  const end = readNumber(fields.end);
  if (start === null || end === null) return { ok: false, message: texts.notNumbers };
  if (!(end > start)) return { ok: false, message: texts.endNotAfterStart };
  return { ok: true, change: { clipTypeId, start, end, note: fields.note.trim() } };
}
