import { describe, expect, it } from "vitest";
import type { ExportCanceller, ExportProgress } from "../pages/playback/export/exportFlow";
import { ExportQueue } from "./exportQueue";

// An export that reports what it is told and ends when the test says so (or when cancelled).
function controllable(log: string[], name: string) {
  let end: () => void = () => {};
  let report: (p: ExportProgress) => void = () => {};
  const work = (r: (p: ExportProgress) => void, canceller: ExportCanceller) =>
    new Promise<void>((resolve) => {
      log.push(`${name} starts`);
      report = r;
      end = () => {
        log.push(`${name} ends`);
        r({ exporting: false, progress: 0, timeLeft: "", cancelling: false });
        resolve();
      };
      canceller.cancel = () => {
        r({ exporting: true, progress: 40, timeLeft: "", cancelling: true });
        log.push(`${name} cancelled`);
        end();
      };
      r({ exporting: true, progress: 0, timeLeft: "", cancelling: false });
    });
  return {
    work,
    end: () => end(),
    report: (progress: number, timeLeft = "") =>
      report({ exporting: true, progress, timeLeft, cancelling: false }),
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const shown = (queue: ExportQueue) =>
  queue.jobs().map((j) => `${j.name} ${j.state} ${j.progress}%${j.timeLeft && ` ${j.timeLeft}`}`);

describe("the line of exports", () => {
  it("runs one at a time in the order started, shows each one's progress, and takes a waiting one out", async () => {
    const queue = new ExportQueue();
    const log: string[] = [];
    let changes = 0;
    queue.subscribe(() => changes++);
    const [a, b, c] = ["a", "b", "c"].map((n) => controllable(log, n));
    queue.add("team.mp4", a.work);
    const second = queue.add("player 7.mp4", b.work);
    queue.add("player 9.mp4", c.work);
    a.report(37, "about 20 s left");
    expect(shown(queue)).toEqual([
      "team.mp4 running 37% about 20 s left",
      "player 7.mp4 waiting 0%",
      "player 9.mp4 waiting 0%",
    ]);
    expect(changes).toBeGreaterThan(3);

    queue.cancel(second);
    expect(shown(queue)).toEqual([
      "team.mp4 running 37% about 20 s left",
      "player 9.mp4 waiting 0%",
    ]);
    a.end();
    await settle();
    expect(shown(queue)).toEqual(["player 9.mp4 running 0%"]);
    c.end();
    await settle();
    expect(queue.jobs()).toEqual([]);
    expect(log).toEqual(["a starts", "a ends", "c starts", "c ends"]);
  });

  it("stops the running export on Cancel; stopping all empties the line and settles once none runs", async () => {
    const queue = new ExportQueue();
    const log: string[] = [];
    const [a, b, c] = ["a", "b", "c"].map((n) => controllable(log, n));
    const first = queue.add("one.mp4", a.work);
    queue.cancel(first);
    await settle();
    queue.add("two.mp4", b.work);
    queue.add("three.mp4", c.work);
    expect(shown(queue)).toEqual(["two.mp4 running 0%", "three.mp4 waiting 0%"]);
    await queue.stopAll();
    expect(queue.jobs()).toEqual([]);
    expect(log).toEqual(["a starts", "a cancelled", "a ends", "b starts", "b cancelled", "b ends"]);
    await queue.stopAll();
  });

  it("goes on with the next export when one throws", async () => {
    const queue = new ExportQueue();
    const log: string[] = [];
    const b = controllable(log, "b");
    const error = console.error;
    console.error = () => {};
    queue.add("broken.mp4", async () => {
      throw new Error("page fault");
    });
    queue.add("next.mp4", b.work);
    await settle();
    console.error = error;
    expect(shown(queue)).toEqual(["next.mp4 running 0%"]);
  });
});
