// What a press of a code button or key does: cut the clip at once, show it at once, store it
// behind the page's back, and keep the list of clips that Ctrl+Z takes back. Writes go to the
// database one after another in the order of the presses, so a press made before the
// previous one is answered stores its own clip, and an undo waits for the insert it undoes.
import type { Clip, NewClip } from "../../../data/clips";
import type { CodeMode } from "../../../data/clipTypeCodes";
import { sqliteNow } from "../tagging";
import { type Stretch, storedNotice, stretchText, toggleStretch, windowStretch } from "./codeRules";

export interface CodeType {
  id: number;
  name: string;
  sort_order: number;
  mode: CodeMode;
  lead: number;
  lag: number;
}

export interface CodeDeps {
  videoId: string;
  // The player's time and duration (0 or NaN while unknown).
  now(): number;
  duration(): number;
  newId(): string;
  insert(id: string, clip: NewClip): Promise<void>;
  remove(id: string): Promise<void>;
  // The page's list: a clip shown at once, a clip taken off at once.
  added(clip: Clip): void;
  removed(id: string): void;
  // After a write the page reads its clips again (the database's word is the last).
  settled(): void;
  notice(text: string): void;
  log(label: string, error: unknown): void;
  // The toggle types that are open: type id → marked start.
  openChanged(open: ReadonlyMap<number, number>): void;
}

export interface CodeController {
  press(type: CodeType): void;
  undo(): void;
  // The number of clips Ctrl+Z can still take back.
  undoable(): number;
}

// SQLite's datetime('now') form, for the clip shown before the database has stamped it.

export function createCodeController(deps: CodeDeps): CodeController {
  const open = new Map<number, number>();
  // Newest last.
  const undoStack: { id: string; text: string }[] = [];
  let queue: Promise<void> = Promise.resolve();
  let pending = 0;
  // The page reads its clips again once the last queued write has answered.
  const enqueue = (task: () => Promise<void>) => {
    pending += 1;
    queue = queue.then(async () => {
      await task();
      pending -= 1;
      if (pending === 0) deps.settled();
    });
  };

  const store = (type: CodeType, stretch: Stretch) => {
    const id = deps.newId();
    const text = stretchText(type.name, stretch);
    deps.added({
      id,
      video_id: deps.videoId,
      clip_type_id: type.id,
      type_name: type.name,
      sort_order: type.sort_order,
      start: stretch.start,
      end: stretch.end,
      note: "",
      created_at: sqliteNow(),
    });
    undoStack.push({ id, text });
    deps.notice(storedNotice(type.name, stretch));
    enqueue(async () => {
      try {
        await deps.insert(id, {
          videoId: deps.videoId,
          clipTypeId: type.id,
          start: stretch.start,
          end: stretch.end,
          note: "",
        });
      } catch (error) {
        deps.log("Clip save error:", error);
        const at = undoStack.findIndex((entry) => entry.id === id);
        if (at >= 0) undoStack.splice(at, 1);
        deps.removed(id);
        deps.notice(`${text} could not be stored.`);
      }
    });
  };

  return {
    press(type) {
      const now = deps.now();
      if (type.mode === "toggle") {
        const start = open.get(type.id);
        if (start === undefined) {
          open.set(type.id, now);
          deps.openChanged(new Map(open));
          return;
        }
        const end = toggleStretch(start, now);
        if (!end.ok) {
          // The start stays marked: a press after it still ends the clip.
          deps.notice(`${type.name} not stored: ${end.reason}.`);
          return;
        }
        open.delete(type.id);
        deps.openChanged(new Map(open));
        store(type, end.stretch);
        return;
      }
      const stretch = windowStretch(now, type.lead, type.lag, deps.duration());
      if (!stretch) {
        deps.notice(`${type.name} not stored: no time around the play head to cut.`);
        return;
      }
      store(type, stretch);
    },

    undo() {
      const last = undoStack.pop();
      if (!last) return;
      deps.removed(last.id);
      deps.notice(`Removed ${last.text}`);
      enqueue(async () => {
        try {
          await deps.remove(last.id);
        } catch (error) {
          deps.log("Clip delete error", error);
          deps.notice(`${last.text} could not be removed.`);
        }
      });
    },

    undoable: () => undoStack.length,
  };
}
