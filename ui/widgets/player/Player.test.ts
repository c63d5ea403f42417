import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Player } from "./Player";

// An element that records what the player asks of it; the test plays the media side.
class FakeVideo extends EventTarget {
  currentTime = 0;
  duration = 12;
  paused = true;
  loop = false;
  playbackRate = 1;
  defaultPlaybackRate = 1;
  preservesPitch = false;
  error = null;
  src = "";
  getAttribute(name: string) {
    return name === "src" ? this.src : null;
  }
  removeAttribute() {
    this.src = "";
  }
  load() {}
  async play() {
    this.paused = false;
  }
  pause() {
    this.paused = true;
  }
  fire(type: string) {
    this.dispatchEvent(new Event(type));
  }
}

function setUp() {
  const video = new FakeVideo();
  const player = new Player(async () => true);
  const detach = player.attach(video as unknown as HTMLVideoElement);
  return { video, player, detach };
}

describe("Player", () => {
  beforeEach(() => {
    vi.stubGlobal("requestAnimationFrame", () => 1);
    vi.stubGlobal("cancelAnimationFrame", () => {});
  });
  afterEach(() => vi.unstubAllGlobals());

  it("switches the source at the time it stood, playing if it played", async () => {
    const { video, player } = setUp();
    player.open("url:copy-1", "/a.mp4");
    video.currentTime = 7.48;
    await video.play();
    player.switchSource("url:copy-2");
    expect(video.src).toBe("url:copy-2");
    video.currentTime = 0;
    video.paused = true;
    video.fire("loadedmetadata");
    expect(video.currentTime).toBe(7.48);
    expect(video.paused).toBe(false);
    // A paused player stays paused; a later source forgets an earlier switch.
    video.pause();
    player.switchSource("url:copy-3");
    player.open("url:other-video");
    video.currentTime = 0;
    video.fire("loadedmetadata");
    expect([video.currentTime, video.paused]).toEqual([0, true]);
  });

  it("routes seeks and the loop to the page, or keeps them on the element", () => {
    const { video, player } = setUp();
    // Before the player has a video its transport does nothing.
    player.run("step-forward");
    expect(video.currentTime).toBe(0);
    player.setPath("/a.mp4");
    player.run("step-forward");
    expect(video.currentTime).toBe(5);
    player.setLoop(true);
    expect(video.loop).toBe(true);

    const seeks: number[] = [];
    const loops: boolean[] = [];
    player.route({ seek: (s) => seeks.push(s), loop: (on) => loops.push(on) });
    player.run("step-back-1");
    player.run("loop");
    expect(seeks).toEqual([4]);
    expect(loops).toEqual([false]);
    expect(player.getSnapshot().loop).toBe(false);
    expect(video.loop).toBe(true);
  });

  it("keeps the speed for every new source and reads the clock on the element's events", () => {
    const { video, player, detach } = setUp();
    player.setSpeed(0.5);
    video.playbackRate = 1;
    video.fire("loadstart");
    expect([video.playbackRate, video.defaultPlaybackRate, video.preservesPitch]).toEqual([
      0.5,
      0.5,
      true,
    ]);
    video.currentTime = 3;
    video.fire("seeked");
    expect(player.clock.get()).toEqual({ time: 3, duration: 12, paused: true, hold: null });
    detach();
    expect(player.video).toBeNull();
  });
});
