import { describe, expect, it } from "vitest";
import type { NewClip } from "../../../data/clips";
import { type CodeType, createCodeController } from "./codeController";

const ATTACK: CodeType = { id: 1, name: "Attack", sort_order: 1, mode: "window", lead: 5, lag: 8 };
const PRESS: CodeType = { id: 2, name: "Press", sort_order: 2, mode: "toggle", lead: 5, lag: 5 };

// A page and database stand-in: the player's time is set by the test; inserts and deletes
// wait until the test answers them, in order.
function harness({
  failInsert = false,
  describe,
}: {
  failInsert?: boolean;
  describe?: (id: string) => string | undefined;
} = {}) {
  let time = 0;
  let ids = 0;
  const shown: string[] = [];
  const notices: string[] = [];
  const written: string[] = [];
  const waiting: (() => void)[] = [];
  let settled = 0;
  let open: ReadonlyMap<number, number> = new Map();
  const wait = (entry: string, fail: boolean) =>
    new Promise<void>((resolve, reject) => {
      waiting.push(() => {
        written.push(entry);
        if (fail) reject("database is locked");
        else resolve();
      });
    });
  const controller = createCodeController({
    videoId: "v1",
    now: () => time,
    duration: () => 600,
    newId: () => `c${++ids}`,
    insert: (id: string, clip: NewClip) =>
      wait(`insert ${id} ${clip.clipTypeId} ${clip.start}-${clip.end} "${clip.note}"`, failInsert),
    remove: (id: string) => wait(`delete ${id}`, false),
    added: (clip) => shown.push(`${clip.id} ${clip.type_name} ${clip.start}-${clip.end}`),
    removed: (id) =>
      shown.splice(
        shown.findIndex((s) => s.startsWith(`${id} `)),
        1,
      ),
    settled: () => {
      settled += 1;
    },
    notice: (text) => notices.push(text),
    log: () => {},
    openChanged: (map) => {
      open = map;
    },
    describe,
  });
  // Answers the oldest waiting write, then lets the queue move on.
  const answer = async () => {
    await Promise.resolve();
    waiting.shift()?.();
    for (let i = 0; i < 5; i++) await Promise.resolve();
  };
  return {
    controller,
    at: (seconds: number) => {
      time = seconds;
    },
    shown,
    notices,
    written,
    answer,
    waiting: () => waiting.length,
    settled: () => settled,
    open: () => open,
  };
}

describe("code presses", () => {
  it("shows each window clip at once and stores each press's own clip, one write at a time", async () => {
    const h = harness();
    h.at(100);
    h.controller.press(ATTACK);
    h.at(102);
    h.controller.press(ATTACK);
    expect(h.shown).toEqual(["c1 Attack 95-108", "c2 Attack 97-110"]);
    expect(h.notices.at(-1)).toBe("Attack 01:37–01:50 · Ctrl+Z to undo");
    await h.answer();
    expect(h.written).toEqual(['insert c1 1 95-108 ""']);
    expect(h.settled()).toBe(0);
    await h.answer();
    expect(h.written).toEqual(['insert c1 1 95-108 ""', 'insert c2 1 97-110 ""']);
    expect(h.settled()).toBe(1);
  });

  it("toggle: the first press opens, the second stores; a press before the start stores nothing", () => {
    const h = harness();
    h.at(30);
    h.controller.press(PRESS);
    expect([...h.open()]).toEqual([[2, 30]]);
    expect(h.shown).toEqual([]);
    // Another type may be tagged meanwhile.
    h.at(31);
    h.controller.press(ATTACK);
    h.at(20);
    h.controller.press(PRESS);
    expect(h.notices.at(-1)).toBe(
      "Press not stored: the play head is not after its start (00:30).",
    );
    expect([...h.open()]).toEqual([[2, 30]]);
    h.at(42.5);
    h.controller.press(PRESS);
    expect([...h.open()]).toEqual([]);
    expect(h.shown).toEqual(["c1 Attack 26-39", "c2 Press 30-42.5"]);
  });

  it("says why an empty window stores nothing", () => {
    const h = harness();
    h.controller.press({ ...ATTACK, lead: 0, lag: 0 });
    expect(h.shown).toEqual([]);
    expect(h.notices).toEqual(["Attack not stored: no time around the play head to cut."]);
  });

  it("Ctrl+Z takes back the newest first, also before its insert has answered", async () => {
    const h = harness();
    h.at(50);
    h.controller.press(ATTACK);
    h.at(60);
    h.controller.press(ATTACK);
    h.controller.undo();
    expect(h.shown).toEqual(["c1 Attack 45-58"]);
    expect(h.notices.at(-1)).toBe("Removed Attack 00:55–01:08");
    h.controller.undo();
    h.controller.undo();
    expect(h.shown).toEqual([]);
    expect(h.controller.undoable()).toBe(0);
    for (let i = 0; i < 4; i++) await h.answer();
    // The deletes follow the inserts they take back.
    expect(h.written).toEqual([
      'insert c1 1 45-58 ""',
      'insert c2 1 55-68 ""',
      "delete c2",
      "delete c1",
    ]);
    expect(h.settled()).toBe(1);
  });

  it("a failed insert takes the clip off again, says so and leaves nothing to undo", async () => {
    const h = harness({ failInsert: true });
    h.at(10);
    h.controller.press(ATTACK);
    expect(h.shown).toHaveLength(1);
    await h.answer();
    expect(h.shown).toEqual([]);
    expect(h.notices.at(-1)).toBe("Attack 00:05–00:18 could not be stored.");
    expect(h.controller.undoable()).toBe(0);
    expect(h.settled()).toBe(1);
  });

  it("takes back a clip of the tagging bar as well, newest first, after its insert", async () => {
    const h = harness();
    h.at(50);
    h.controller.press(ATTACK);
    // The tagging bar's insert, answered by the test.
    let answerSave: (ok: boolean) => void = () => {};
    const saved = new Promise<void>((resolve, reject) => {
      answerSave = (ok) => (ok ? resolve() : reject("disk full"));
    });
    const wanted = h.controller.track("t1", "Defence 00:30–00:33", saved);
    expect(h.controller.undoable()).toBe(2);
    h.controller.undo();
    expect(h.notices.at(-1)).toBe("Removed Defence 00:30–00:33");
    expect(wanted()).toBe(false);
    await h.answer();
    expect(h.written).toEqual(['insert c1 1 45-58 ""']);
    // The delete waits for the insert it takes back.
    expect(h.waiting()).toBe(0);
    answerSave(true);
    await h.answer();
    await h.answer();
    expect(h.written).toEqual(['insert c1 1 45-58 ""', "delete t1"]);
    h.controller.undo();
    expect(h.notices.at(-1)).toBe("Removed Attack 00:45–00:58");
    expect(h.controller.undoable()).toBe(0);
  });

  it("leaves nothing to take back for a failed save or a clip deleted through its card", async () => {
    const h = harness({ describe: (id) => (id === "c1" ? "Attack 00:40–00:58" : undefined) });
    h.at(50);
    h.controller.press(ATTACK);
    h.controller.press(ATTACK);
    const failed = Promise.reject("disk full");
    const wanted = h.controller.track("t1", "Defence 00:30–00:33", failed);
    await failed.catch(() => {});
    await Promise.resolve();
    expect(wanted()).toBe(true);
    h.controller.forget("c2");
    expect(h.controller.undoable()).toBe(1);
    // Named as the list holds it now (its start was edited).
    h.controller.undo();
    expect(h.notices.at(-1)).toBe("Removed Attack 00:40–00:58");
    for (let i = 0; i < 3; i++) await h.answer();
    expect(h.written).toEqual(['insert c1 1 45-58 ""', 'insert c2 1 45-58 ""', "delete c1"]);
  });
});

describe("leaving the video", () => {
  const SHOT: CodeType = { ...PRESS, id: 3, name: "Shot", sort_order: 3 };

  it("stores every start / stop clip still running, ending at the play head, and says so", async () => {
    const h = harness();
    h.at(30);
    h.controller.press(PRESS);
    h.at(40);
    h.controller.press(SHOT);
    h.at(45);
    h.controller.press(ATTACK);
    h.at(70.5);
    const left = h.controller.leave();
    expect([...h.open()]).toEqual([]);
    expect(h.shown).toEqual(["c1 Attack 40-53", "c2 Press 30-70.5", "c3 Shot 40-70.5"]);
    // No offer of Ctrl+Z: the page is going.
    expect(h.notices).toEqual(["Attack 00:40–00:53 · Ctrl+Z to undo"]);
    let written = false;
    h.controller.written().then(() => {
      written = true;
    });
    for (let i = 0; i < 3; i++) await h.answer();
    expect(await left).toEqual([
      "Press 00:30–01:10 stored: it was still running when you left the video.",
      "Shot 00:40–01:10 stored: it was still running when you left the video.",
    ]);
    expect(written).toBe(true);
    expect(h.written).toEqual([
      'insert c1 1 40-53 ""',
      'insert c2 2 30-70.5 ""',
      'insert c3 3 40-70.5 ""',
    ]);
    // Nothing is open any more.
    expect(await h.controller.leave()).toEqual([]);
    expect(h.waiting()).toBe(0);
  });

  it("tells of a clip it cannot store: the play head before its start, or a failed insert", async () => {
    const h = harness({ failInsert: true });
    h.at(30);
    h.controller.press(PRESS);
    h.at(50);
    h.controller.press(SHOT);
    h.at(40);
    const left = h.controller.leave();
    await h.answer();
    expect(await left).toEqual([
      "Press 00:30–00:40 could not be stored.",
      "Shot not stored: the play head is not after its start (00:50).",
    ]);
  });
});
