// Saving the marked stretch as a new clip.
import type { NewClip } from "../../data/clips";

export interface Draft {
  videoId: string | null | undefined;
  clipTypeId: number | null;
  start: number | null;
  end: number | null;
  note: string;
}

// The time now as SQLite writes datetime('now'), for a clip shown before its row is read back.
export const sqliteNow = (): string => new Date().toISOString().slice(0, 19).replace("T", " ");

export type DraftCheck = { ok: true; clip: NewClip } | { ok: false; message: string };

export function checkDraft(draft: Draft): DraftCheck {
  const { videoId, clipTypeId, start, end } = draft;
  if (!videoId || clipTypeId === null || start === null || end === null) {
    return { ok: false, message: "Please select START and END." };
  }
  // The comma is part of the application's fixed text.
  if (!(end > start)) return { ok: false, message: "END, must be greater than START." };
  return { ok: true, clip: { videoId, clipTypeId, start, end, note: draft.note.trim() } };
}

export interface SaverDeps {
  insert: (clip: NewClip) => Promise<void>;
  notify: (message: string) => void;
  log: (label: string, error: unknown) => void;
  // After the clip is stored: clear the marks and the note, reload the clips.
  saved: () => void;
}

// Saves drafts one at a time. A save requested while an insert is still unanswered (Ctrl+S
// pressed twice quickly) is dropped, so the same marks are never stored twice; once the
// insert has answered, the marks are cleared and a further save is checked as usual.
export function clipSaver(deps: SaverDeps): (draft: Draft) => Promise<void> {
  let busy = false;
  return async (draft) => {
    if (busy) return;
    const check = checkDraft(draft);
    if (!check.ok) {
      deps.notify(check.message);
      return;
    }
    busy = true;
    try {
      await deps.insert(check.clip);
    } catch (error) {
      // The marks and the note stay, so the user can save again.
      deps.log("Clip save error:", error);
      return;
    } finally {
      busy = false;
    }
    deps.saved();
  };
}
