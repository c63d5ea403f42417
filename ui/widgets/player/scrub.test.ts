import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dropScrub, scrubTo } from "./scrub";

class FakeVideo extends EventTarget {
  readonly seeks: number[] = [];
  private time = 0;
  get currentTime() {
    return this.time;
  }
  set currentTime(value: number) {
    this.time = value;
    this.seeks.push(value);
  }
  seeked() {
    this.dispatchEvent(new Event("seeked"));
  }
}

describe("scrubTo", () => {
  let frames: (() => void)[] = [];
  const nextFrame = () => {
    const run = frames;
    frames = [];
    for (const f of run) f();
  };
  beforeEach(() => {
    frames = [];
    vi.stubGlobal("requestAnimationFrame", (f: () => void) => frames.push(f));
  });
  afterEach(() => vi.unstubAllGlobals());

  it("lets each seek show its picture and then goes to the latest time asked meanwhile", () => {
    const video = new FakeVideo();
    scrubTo(video, 10);
    scrubTo(video, 11);
    scrubTo(video, 12);
    expect(video.seeks).toEqual([10]);
    video.seeked();
    expect(video.seeks).toEqual([10]);
    nextFrame();
    expect(video.seeks).toEqual([10, 12]);
    video.seeked();
    nextFrame();
    scrubTo(video, 13);
    expect(video.seeks).toEqual([10, 12, 13]);
    // A seek of the page's own drops the one waiting.
    scrubTo(video, 14);
    dropScrub(video);
    video.seeked();
    nextFrame();
    expect(video.seeks).toEqual([10, 12, 13]);
  });

  it("does not wait for ever on a seek that never ends", () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      const video = new FakeVideo();
      scrubTo(video, 1);
      scrubTo(video, 2);
      vi.advanceTimersByTime(1000);
      nextFrame();
      expect(video.seeks).toEqual([1, 2]);
    } finally {
      vi.useRealTimers();
    }
  });
});
