// The code panel's state on the analysis page: each clip type's key, mode and colour, the
// open toggle types, the notice, the window-wide code keys, and what leaving the video does
// to a start / stop clip still running.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { type Clip, deleteClip, insertClipWithId, type NewClip } from "../../../data/clips";
import { codesForTypes, listCodeRowsOrNone, type TypeCode } from "../../../data/clipTypeCodes";
import type { ClipType } from "../../../data/clipTypes";
import { newId } from "../../../data/ids";
import { beforeWindowCloses } from "../../../native/closing";
import { messageBox } from "../../../widgets/dialogs";
import type { Player } from "../../../widgets/player/Player";
import { routeCodeKey } from "../keyRouting";
import { type CodeController, createCodeController } from "./codeController";
import { codeKeyMap, stretchText } from "./codeRules";

export interface Notice {
  text: string;
  // Counts the notices, so the same text shown twice shows anew.
  serial: number;
}

export interface ClipListChange {
  add(clip: Clip): void;
  remove(id: string): void;
  reload(): void;
  // The clip as the list holds it now.
  find?(id: string): Clip | undefined;
}

export interface Codes {
  // One per clip type, in clip type order.
  codes: readonly TypeCode[];
  colorOf(clipTypeId: number): string | undefined;
  open: ReadonlyMap<number, number>;
  notice: Notice | null;
  press(clipTypeId: number): void;
  // A clip the tagging bar is storing: Ctrl+Z takes it back too. Answers whether it is still
  // wanted once its insert has answered.
  track(id: string, clip: NewClip, written: Promise<unknown>): () => boolean;
  // A clip deleted through its card.
  forget(id: string): void;
}

export function useCodes(
  videoId: string,
  clipTypes: readonly ClipType[],
  player: Player,
  list: ClipListChange,
): Codes {
  const [rows, setRows] = useState<Record<string, unknown>[]>([]);
  const [open, setOpen] = useState<ReadonlyMap<number, number>>(() => new Map());
  const [notice, setNotice] = useState<Notice | null>(null);
  const listRef = useRef(list);
  listRef.current = list;

  useEffect(() => {
    let live = true;
    listCodeRowsOrNone().then((read) => {
      if (live) setRows(read);
    });
    return () => {
      live = false;
    };
  }, []);

  const codes = useMemo(() => codesForTypes(clipTypes, rows), [clipTypes, rows]);
  const colors = useMemo(() => new Map(codes.map((c) => [c.clipTypeId, c.shownColor])), [codes]);
  const colorOf = useCallback((id: number) => colors.get(id), [colors]);

  const [controller] = useState<CodeController>(() =>
    createCodeController({
      videoId,
      // The time the player last showed once its element has gone (the page is being left).
      now: () => (player.video ? player.time() : player.clock.get().time),
      duration: () => player.video?.duration ?? 0,
      newId: () => newId(),
      insert: insertClipWithId,
      remove: deleteClip,
      added: (clip) => listRef.current.add(clip),
      removed: (id) => listRef.current.remove(id),
      settled: () => listRef.current.reload(),
      notice: (text) => setNotice((last) => ({ text, serial: (last?.serial ?? 0) + 1 })),
      log: (label, error) => console.error(label, error),
      openChanged: setOpen,
      describe: (id) => {
        const clip = listRef.current.find?.(id);
        return clip ? stretchText(clip.type_name, clip) : undefined;
      },
    }),
  );

  // The types as a press needs them, read at the moment of the press.
  const current = useRef({ clipTypes, codes });
  current.current = { clipTypes, codes };
  const press = useCallback(
    (clipTypeId: number) => {
      const { clipTypes: types, codes: settings } = current.current;
      const type = types.find((t) => t.id === clipTypeId);
      const code = settings.find((c) => c.clipTypeId === clipTypeId);
      if (!type || !code) return;
      controller.press({ ...type, mode: code.mode, lead: code.lead, lag: code.lag });
    },
    [controller],
  );

  const keyMap = useMemo(() => codeKeyMap(codes), [codes]);
  const keys = useRef({ keyMap, press });
  keys.current = { keyMap, press };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const { keyMap: map, press: pressType } = keys.current;
      const decision = routeCodeKey(event, document.activeElement, new Set(map.keys()));
      if (decision.action === "undo-code" && controller.undoable() === 0) return;
      if (decision.preventDefault) event.preventDefault();
      if (decision.action === "code") {
        const id = map.get(decision.hotkey);
        if (id !== undefined) pressType(id);
      } else if (decision.action === "undo-code") {
        controller.undo();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [controller]);

  // Leaving the video for another page or another video: a start / stop clip still running
  // ends at the play head and is stored, and a message box says so over the next page. A
  // closing window waits for it to be stored (there is no page left to tell).
  useLayoutEffect(() => {
    const stopWaiting = beforeWindowCloses(async () => {
      await controller.leave();
      await controller.written();
    });
    return () => {
      stopWaiting();
      controller.leave().then((texts) => {
        if (texts.length > 0) messageBox(texts.join("\n"));
      });
    };
  }, [controller]);

  const track = useCallback(
    (id: string, clip: NewClip, written: Promise<unknown>) => {
      const name = current.current.clipTypes.find((t) => t.id === clip.clipTypeId)?.name ?? "";
      return controller.track(id, stretchText(name, clip), written);
    },
    [controller],
  );

  return { codes, colorOf, open, notice, press, track, forget: controller.forget };
}
