import { describe, expect, it } from "vitest";
import { serialLane } from "./serialLane";

describe("serialLane", () => {
  it("starts each task after the previous one has ended, also after a failure", async () => {
    const lane = serialLane();
    const log: string[] = [];
    let release = () => {};
    const first = lane.run(async () => {
      log.push("first starts");
      await new Promise<void>((resolve) => {
        release = resolve;
      });
      log.push("first ends");
      throw "first failed";
    });
    const second = lane.run(async () => {
      log.push("second runs");
      return 2;
    });
    await Promise.resolve();
    expect(log).toEqual(["first starts"]);
    release();
    await expect(first).rejects.toBe("first failed");
    await expect(second).resolves.toBe(2);
    expect(log).toEqual(["first starts", "first ends", "second runs"]);
  });
});
