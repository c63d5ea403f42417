// What a press of a code button or key does: cut the clip at once, show it at once, store it
// behind the page's back, and keep the list of clips that Ctrl+Z takes back: every clip made
// during the visit, by a code press or by the tagging bar, newest last. Writes go to the
// database one after another in the order of the presses, so a press made before the
// previous one is answered stores its own clip, and an undo waits for the insert it undoes.
// A start / stop clip still running when the user leaves the video is stored then.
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
  // A clip as the page's list holds it now ("Attack 12:04–12:14"), for the notice of an undo;
  // without it (or for a clip the list lacks) the clip is named as it was made.
  describe?(id: string): string | undefined;
}

export interface CodeController {
  press(type: CodeType): void;
  // A clip the tagging bar is storing (its insert `written` on its way): Ctrl+Z takes it back
  // like a code press's clip, after its insert has answered. Answers whether the clip is still
  // wanted, for the tagging bar to ask once its insert has answered.
  track(id: string, text: string, written: Promise<unknown>): () => boolean;
  // A clip deleted through its card: nothing left for Ctrl+Z to take back.
  forget(id: string): void;
  undo(): void;
  // The number of clips Ctrl+Z can still take back.
  undoable(): number;
  // Leaving the video: every start / stop type still open ends at the play head and is
  // stored. Answers, once those inserts have answered, one text per type saying what became
  // of its clip (none when no type was open).
  leave(): Promise<string[]>;
  // Settles once every write asked for so far has answered (the tagging bar's too).
  written(): Promise<void>;
}

interface Made {
  id: string;
  text: string;
  // Whether its insert succeeded; settled once the insert has answered.
  written: Promise<boolean>;
  takenBack: boolean;
}

export const leftRunningText = (text: string): string =>
  `${text} stored: it was still running when you left the video.`;

export function createCodeController(deps: CodeDeps): CodeController {
  // The open toggle types: type id → the type and its marked start.
  const open = new Map<number, { type: CodeType; start: number }>();
  const openChanged = () =>
    deps.openChanged(new Map([...open].map(([id, { start }]) => [id, start])));
  // Newest last.
  const undoStack: Made[] = [];
  const drop = (id: string) => {
    const at = undoStack.findIndex((entry) => entry.id === id);
    if (at >= 0) undoStack.splice(at, 1);
  };
  let queue: Promise<void> = Promise.resolve();
  let pending = 0;
  // The page reads its clips again once the last queued write has answered. Answers the
  // task's own result once it has run.
  const enqueue = <T>(task: () => Promise<T>): Promise<T> => {
    pending += 1;
    const done = queue.then(task);
    queue = done.then(() => {
      pending -= 1;
      if (pending === 0) deps.settled();
    });
    return done;
  };

  // Shows and stores a clip; answers whether its insert succeeded. `tell`: the notice that
  // offers Ctrl+Z.
  const store = (type: CodeType, stretch: Stretch, tell = true): Promise<boolean> => {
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
    if (tell) deps.notice(storedNotice(type.name, stretch));
    const written = enqueue(async () => {
      try {
        await deps.insert(id, {
          videoId: deps.videoId,
          clipTypeId: type.id,
          start: stretch.start,
          end: stretch.end,
          note: "",
        });
        return true;
      } catch (error) {
        deps.log("Clip save error:", error);
        drop(id);
        deps.removed(id);
        deps.notice(`${text} could not be stored.`);
        return false;
      }
    });
    undoStack.push({ id, text, written, takenBack: false });
    return written;
  };

  return {
    press(type) {
      const now = deps.now();
      if (type.mode === "toggle") {
        const start = open.get(type.id)?.start;
        if (start === undefined) {
          open.set(type.id, { type, start: now });
          openChanged();
          return;
        }
        const end = toggleStretch(start, now);
        if (!end.ok) {
          // The start stays marked: a press after it still ends the clip.
          deps.notice(`${type.name} not stored: ${end.reason}.`);
          return;
        }
        open.delete(type.id);
        openChanged();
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

    track(id, text, written) {
      const entry: Made = {
        id,
        text,
        written: written.then(
          () => true,
          () => {
            // The tagging bar says why; there is nothing to take back.
            drop(id);
            return false;
          },
        ),
        takenBack: false,
      };
      undoStack.push(entry);
      return () => !entry.takenBack;
    },

    forget: drop,

    undo() {
      const last = undoStack.pop();
      if (!last) return;
      last.takenBack = true;
      const text = deps.describe?.(last.id) ?? last.text;
      deps.removed(last.id);
      deps.notice(`Removed ${text}`);
      enqueue(async () => {
        // A clip whose insert failed was never stored.
        if (!(await last.written)) return;
        try {
          await deps.remove(last.id);
        } catch (error) {
          deps.log("Clip delete error", error);
          deps.notice(`${text} could not be removed.`);
        }
      });
    },

    undoable: () => undoStack.length,

    leave() {
      if (open.size === 0) return Promise.resolve([]);
      const now = deps.now();
      const running = [...open.values()];
      open.clear();
      openChanged();
      return Promise.all(
        running.map(async ({ type, start }) => {
          const end = toggleStretch(start, now);
          if (!end.ok) return `${type.name} not stored: ${end.reason}.`;
          const text = stretchText(type.name, end.stretch);
          return (await store(type, end.stretch, false))
            ? leftRunningText(text)
            : `${text} could not be stored.`;
        }),
      );
    },

    async written() {
      await Promise.all([queue, ...undoStack.map((entry) => entry.written)]);
    },
  };
}
