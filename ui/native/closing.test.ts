// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { beforeWindowCloses, keepWindowOpenWhen } from "./closing";

describe("beforeWindowCloses", () => {
  it("the window's closing call settles once every page's work has, failed work included", async () => {
    const done: string[] = [];
    let finishSave: () => void = () => {};
    const stopSave = beforeWindowCloses(
      () =>
        new Promise<void>((resolve) => {
          finishSave = () => {
            done.push("save");
            resolve();
          };
        }),
    );
    const stopFailing = beforeWindowCloses(() => {
      throw new Error("no database");
    });
    const stopGone = beforeWindowCloses(async () => done.push("gone"));
    stopGone();

    let closed = false;
    const closing = window.__TIVRA_CLOSING__?.().then(() => {
      closed = true;
    });
    await Promise.resolve();
    expect(closed).toBe(false);
    finishSave();
    await closing;
    expect(closed).toBe(true);
    expect(done).toEqual(["save"]);

    // A document that goes away starts the same work.
    window.dispatchEvent(new Event("pagehide"));
    finishSave();
    expect(done).toEqual(["save", "save"]);
    stopSave();
    stopFailing();
    await window.__TIVRA_CLOSING__?.();
    expect(done).toEqual(["save", "save"]);
  });

  it("a keeper keeps the window from the user's close without the pages' work, never from an end by signal", async () => {
    const done: string[] = [];
    const stopSave = beforeWindowCloses(async () => done.push("save"));
    let running = 2;
    const stopKeeping = keepWindowOpenWhen(() => running > 0);
    expect(await window.__TIVRA_CLOSING__?.(true)).toBe("keep-open");
    expect(done).toEqual([]);
    expect(await window.__TIVRA_CLOSING__?.(false)).toBeUndefined();
    expect(done).toEqual(["save"]);
    running = 0;
    expect(await window.__TIVRA_CLOSING__?.(true)).toBeUndefined();
    expect(done).toEqual(["save", "save"]);
    stopKeeping();
    stopSave();
  });
});
