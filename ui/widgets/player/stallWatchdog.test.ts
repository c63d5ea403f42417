import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { attachStallWatchdog, type WatchedVideo } from "./stallWatchdog";

class FakeVideo extends EventTarget implements WatchedVideo {
  currentTime = 0;
  paused = true;
  ended = false;
  calls: string[] = [];
  pause() {
    this.calls.push("pause");
    this.paused = true;
    this.dispatchEvent(new Event("pause"));
  }
  async play() {
    this.calls.push("play");
    this.paused = false;
    this.dispatchEvent(new Event("playing"));
  }
  advance(to: number) {
    this.currentTime = to;
    this.dispatchEvent(new Event("timeupdate"));
  }
}

describe("stall watchdog", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("pauses and plays again when the time stands still after playing starts", () => {
    const video = new FakeVideo();
    attachStallWatchdog(video, { timeoutMs: 1000, maxRestarts: 2 });
    void video.play();
    vi.advanceTimersByTime(999);
    expect(video.calls).toEqual(["play"]);
    vi.advanceTimersByTime(1);
    expect(video.calls).toEqual(["play", "pause", "play"]);
    // A stall that never recovers is retried only up to the budget.
    vi.advanceTimersByTime(5000);
    expect(video.calls.filter((c) => c === "play")).toHaveLength(3);
  });

  it("leaves an advancing or paused playback alone", () => {
    const video = new FakeVideo();
    const stop = attachStallWatchdog(video, { timeoutMs: 1000 });
    void video.play();
    vi.advanceTimersByTime(500);
    video.advance(0.5);
    vi.advanceTimersByTime(900);
    video.advance(1.4);
    vi.advanceTimersByTime(900);
    expect(video.calls).toEqual(["play"]);
    video.pause();
    vi.advanceTimersByTime(5000);
    expect(video.calls).toEqual(["play", "pause"]);
    stop();
    void video.play();
    vi.advanceTimersByTime(5000);
    expect(video.calls).toEqual(["play", "pause", "play"]);
  });
});
