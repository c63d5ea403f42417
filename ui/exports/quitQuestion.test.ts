import { describe, expect, it } from "vitest";
import { askBeforeQuitting, stopExportsQuestion } from "./quitQuestion";

describe("closing the window while exports run", () => {
  it.each([
    [1, "1 export is running. Stop it and quit?"],
    [2, "2 exports are running. Stop them and quit?"],
    [9, "9 exports are running. Stop them and quit?"],
  ])("asks for %i export(s): %s", (count, text) => {
    expect(stopExportsQuestion(count)).toBe(text);
  });

  it("lets the window go with none; else keeps it, asks once, and on Yes stops them before closing", async () => {
    let jobs = ["a", "b"];
    const steps: string[] = [];
    let answer: (yes: boolean) => void = () => {};
    const keep = askBeforeQuitting(
      {
        jobs: () => jobs,
        stopAll: async () => {
          steps.push("stop");
          jobs = [];
        },
      },
      {
        ask: (message) => {
          steps.push(message);
          return new Promise((resolve) => {
            answer = resolve;
          });
        },
        close: async () => steps.push(`close with ${jobs.length} running`),
        log: (label) => steps.push(label),
      },
    );
    expect(keep()).toBe(true);
    // A second close while the question is open asks nothing more.
    expect(keep()).toBe(true);
    answer(false);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(steps).toEqual(["2 exports are running. Stop them and quit?"]);
    expect(jobs).toHaveLength(2);

    expect(keep()).toBe(true);
    answer(true);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(steps.slice(1)).toEqual([
      "2 exports are running. Stop them and quit?",
      "stop",
      "close with 0 running",
    ]);
    expect(keep()).toBe(false);
  });
});
