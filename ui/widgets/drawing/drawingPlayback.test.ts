import { describe, expect, it, vi } from "vitest";
import type { Player } from "../player/Player";
import { DrawingPlayback } from "./drawingPlayback";
import type { Drawing } from "./shapes";

// A player whose element is driven by hand: its time, its events and its frames.
function fakePlayer() {
  const video = Object.assign(new EventTarget(), {
    currentTime: 0,
    paused: false,
    pause() {
      this.paused = true;
    },
    play() {
      this.paused = false;
      return Promise.resolve();
    },
  });
  let frame: ((v: HTMLVideoElement) => void) | null = null;
  const player = {
    video: video as unknown as HTMLVideoElement,
    switching: false,
    onFrame: (listener: (v: HTMLVideoElement) => void) => {
      frame = listener;
      return () => {
        frame = null;
      };
    },
    showHold: vi.fn(),
    time: () => video.currentTime,
  };
  const at = (seconds: number) => {
    video.currentTime = seconds;
    frame?.(video as unknown as HTMLVideoElement);
  };
  const seek = (seconds: number) => {
    video.currentTime = seconds;
    video.dispatchEvent(new Event("seeking"));
    video.dispatchEvent(new Event("seeked"));
  };
  // The switch to the other source: the element starts again at 0, then stands where it was.
  const switchSource = (seconds: number) => {
    player.switching = true;
    seek(0);
    at(0);
    seek(seconds);
    player.switching = false;
  };
  return { player: player as unknown as Player, video, at, seek, switchSource };
}

const drawing: Drawing = { id: "d1", clipId: "c1", at: 1, hold: 2, shapes: [] };
const clip = { id: "c1", start: 1, end: 5 };

describe("drawings while the player brings in the other source", () => {
  it("a drawing at the clip's first frame still holds when the copy arrives as the clip starts", () => {
    vi.useFakeTimers();
    const p = fakePlayer();
    const playback = new DrawingPlayback(p.player);
    const detach = playback.attach();
    p.seek(1);
    playback.setClip(clip, [drawing]);
    p.switchSource(1.02);
    p.at(1.04);
    expect(playback.getSnapshot().held).toBe(drawing);
    detach();
    vi.useRealTimers();
  });

  it("a hold goes on through a switch and plays on when its time is up", () => {
    vi.useFakeTimers();
    const p = fakePlayer();
    const playback = new DrawingPlayback(p.player);
    const detach = playback.attach();
    p.seek(0.9);
    playback.setClip(clip, [drawing]);
    p.at(1.0);
    expect(playback.getSnapshot().held).toBe(drawing);
    p.switchSource(1.0);
    expect(playback.getSnapshot().held).toBe(drawing);
    vi.advanceTimersByTime(2000);
    expect(playback.getSnapshot().held).toBeNull();
    expect(p.video.paused).toBe(false);
    detach();
    vi.useRealTimers();
  });
});

describe("the held picture stays on the drawing's frame", () => {
  it("puts the picture back on the drawing's frame when the hold began while a seek was under way", () => {
    vi.useFakeTimers();
    const p = fakePlayer();
    const playback = new DrawingPlayback(p.player);
    const detach = playback.attach();
    // Play from the clip's start: the seek to 1 is still under way when the page names the clip
    // and the first frame comes.
    Object.assign(p.video, { seeking: true, currentTime: 1 });
    p.video.dispatchEvent(new Event("seeking"));
    playback.setClip(clip, [drawing]);
    p.at(1);
    expect(playback.getSnapshot().held).toBe(drawing);
    // The element played on a little before its pause took; the seek the hold asked for ends.
    Object.assign(p.video, { seeking: false, currentTime: 1.228 });
    p.video.dispatchEvent(new Event("seeked"));
    expect(p.video.currentTime).toBe(1);
    p.video.dispatchEvent(new Event("seeked"));
    p.video.dispatchEvent(new Event("pause"));
    expect(p.video.currentTime).toBe(1);
    expect(playback.getSnapshot().held).toBe(drawing);
    detach();
    vi.useRealTimers();
  });
});

describe("the hold's own seek", () => {
  it("does not end the hold when the element ends the seek it was making first and then makes the hold's", () => {
    vi.useFakeTimers();
    const p = fakePlayer();
    const playback = new DrawingPlayback(p.player);
    const detach = playback.attach();
    Object.assign(p.video, { seeking: true, currentTime: 1 });
    p.video.dispatchEvent(new Event("seeking"));
    playback.setClip(clip, [drawing]);
    p.at(1.05);
    expect(playback.getSnapshot().held).toBe(drawing);
    // The clip's seek ends, then the hold's seek to its frame begins and ends.
    Object.assign(p.video, { seeking: false });
    p.video.dispatchEvent(new Event("seeked"));
    p.video.dispatchEvent(new Event("pause"));
    p.seek(1);
    expect(playback.getSnapshot().held).toBe(drawing);
    // The hold runs its time and plays on once, from the drawing's frame on.
    vi.advanceTimersByTime(2000);
    expect(playback.getSnapshot().held).toBe(null);
    p.at(1.04);
    expect(playback.getSnapshot().held).toBe(null);
    detach();
    vi.useRealTimers();
  });
});
