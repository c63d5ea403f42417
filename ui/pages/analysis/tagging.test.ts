import { describe, expect, it, vi } from "vitest";
import type { NewClip } from "../../data/clips";
import { checkDraft, clipSaver, type Draft } from "./tagging";

const draft = (over: Partial<Draft> = {}): Draft => ({
  videoId: "v1",
  clipTypeId: 2,
  start: 5,
  end: 12,
  note: "",
  ...over,
});

describe("checking a new clip", () => {
  it.each<[string, Partial<Draft>, string]>([
    ["no START", { start: null }, "Please select START and END."],
    ["no END", { end: null }, "Please select START and END."],
    ["no clip type", { clipTypeId: null }, "Please select START and END."],
    ["no video id", { videoId: "" }, "Please select START and END."],
    ["END before START", { start: 20, end: 12 }, "END, must be greater than START."],
    ["END at START", { start: 12, end: 12 }, "END, must be greater than START."],
  ])("refuses %s", (_name, over, message) => {
    expect(checkDraft(draft(over))).toEqual({ ok: false, message });
  });

  it("stores marks at 0 and the note without surrounding blanks", () => {
    expect(checkDraft(draft({ start: 0, end: 0.04, note: "  Long ball  " }))).toEqual({
      ok: true,
      clip: { videoId: "v1", clipTypeId: 2, start: 0, end: 0.04, note: "Long ball" },
    });
  });
});

function deferred() {
  let resolve = () => {};
  let reject: (error: unknown) => void = () => {};
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function setup() {
  const pending: ReturnType<typeof deferred>[] = [];
  const deps = {
    insert: vi.fn((_clip: NewClip) => {
      const d = deferred();
      pending.push(d);
      return d.promise;
    }),
    notify: vi.fn(),
    log: vi.fn(),
    saved: vi.fn(),
  };
  return { deps, pending, save: clipSaver(deps) };
}

describe("saving a new clip", () => {
  it("stores the marks once when saving is asked for again before the insert answers", async () => {
    const { deps, pending, save } = setup();
    const first = save(draft());
    const second = save(draft());
    expect(deps.insert).toHaveBeenCalledTimes(1);
    pending[0].resolve();
    await Promise.all([first, second]);
    expect(deps.saved).toHaveBeenCalledTimes(1);
    expect(deps.notify).not.toHaveBeenCalled();

    // Once answered, the next save is checked and stored as usual.
    const third = save(draft({ start: 30, end: 31 }));
    expect(deps.insert).toHaveBeenCalledTimes(2);
    pending[1].resolve();
    await third;
    expect(deps.saved).toHaveBeenCalledTimes(2);
  });

  it("keeps the marks after a failed insert and lets the user save again", async () => {
    const { deps, pending, save } = setup();
    const first = save(draft());
    pending[0].reject("database is locked");
    await first;
    expect(deps.saved).not.toHaveBeenCalled();
    expect(deps.notify).not.toHaveBeenCalled();
    expect(deps.log).toHaveBeenCalledWith("Clip save error:", "database is locked");

    const retry = save(draft());
    pending[1].resolve();
    await retry;
    expect(deps.saved).toHaveBeenCalledTimes(1);
  });

  it("tells why and stores nothing when the draft is refused", async () => {
    const { deps, save } = setup();
    await save(draft({ end: null }));
    expect(deps.notify).toHaveBeenCalledWith("Please select START and END.");
    expect(deps.insert).not.toHaveBeenCalled();
  });
});
