import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Player } from "./Player";
import { SeekCopies, type SeekCopyCore, type SeekCopyState } from "./seekCopies";

// An element that records what the player asks of it; the test plays the media side.
class FakeVideo extends EventTarget {
  currentTime = 0;
  duration = 12;
  paused = true;
  loop = false;
  playbackRate = 1;
  defaultPlaybackRate = 1;
  preservesPitch = false;
  error: { code: number } | null = null;
  readyState = 0;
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

// The core's side of the copies: answers what the test says, and lets it send events.
function fakeCopies(answer: SeekCopyState["state"] = "making") {
  const asked: string[] = [];
  let hear: (state: SeekCopyState) => void = () => {};
  const core: SeekCopyCore = {
    get: async (path) => ({ path, state: "none", fraction: null, url: null, error: null }),
    request: async (path) => {
      asked.push(path);
      return { path, state: answer, fraction: 0, url: null, error: null };
    },
    cancel: async () => true,
    clear: async () => ({ freedBytes: 0 }),
    listen: (handler) => {
      hear = handler;
      return () => {};
    },
  };
  const ready = (path: string, url: string) =>
    hear({ path, state: "ready", fraction: null, url, error: null });
  const gone = (path: string) =>
    hear({ path, state: "none", fraction: null, url: null, error: null });
  return { store: new SeekCopies(core), asked, ready, gone };
}

function setUp(copies = fakeCopies()) {
  const video = new FakeVideo();
  const player = new Player(async () => true, copies.store);
  const detach = player.attach(video as unknown as HTMLVideoElement);
  return { video, player, detach, copies };
}

const FULL_HD = { frameRate: 25, width: 1920, height: 1080 };
// Lets the store's answers arrive.
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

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

  it("shows the copy once it is ready, at the time and play state it stood; Original shows the original", async () => {
    const { video, player, copies } = setUp();
    player.open("url:original", "/m/final.mp4");
    player.setFacts("/m/final.mp4", FULL_HD);
    await settle();
    expect(copies.asked).toEqual(["/m/final.mp4"]);
    expect(player.getSnapshot().seekCopy?.state).toBe("making");
    video.currentTime = 12.48;
    await video.play();

    copies.ready("/m/final.mp4", "url:copy");
    expect([video.src, player.getSnapshot().showingCopy]).toEqual(["url:copy", true]);
    video.currentTime = 0;
    video.paused = true;
    video.fire("loadedmetadata");
    expect([video.currentTime, video.paused]).toEqual([12.48, false]);

    // The original's full picture on request, at the same time; then the copy again.
    video.pause();
    player.setPreferOriginal(true);
    expect([video.src, player.getSnapshot().showingCopy]).toEqual(["url:original", false]);
    video.currentTime = 0;
    video.fire("loadedmetadata");
    expect([video.currentTime, video.paused]).toEqual([12.48, true]);
    player.setPreferOriginal(false);
    expect(video.src).toBe("url:copy");
    // A copy that is removed (cleared, or to make room) gives way to the original.
    copies.gone("/m/final.mp4");
    expect(video.src).toBe("url:original");
  });

  it("opens a video on its ready copy; a copy that cannot be played gives way to the original, unseen by the page", async () => {
    const { video, player, copies } = setUp();
    player.open("url:original", "/m/final.mp4");
    player.setFacts("/m/final.mp4", FULL_HD);
    copies.ready("/m/final.mp4", "url:copy");
    // The page opens the video again (a clip of it on the playback page): straight on the copy.
    player.open("url:original", "/m/final.mp4");
    expect(video.src).toBe("url:copy");

    const heardByPage: string[] = [];
    video.addEventListener("error", () => heardByPage.push("error"));
    video.error = { code: 4 };
    video.fire("error");
    expect(video.src).toBe("url:original");
    expect(heardByPage).toEqual([]);
    expect(player.getSnapshot().unplayable).toBeNull();
    // The broken copy is not taken again.
    video.error = null;
    copies.ready("/m/final.mp4", "url:copy");
    expect(video.src).toBe("url:original");
    // An error of the original is the page's to hear.
    video.error = { code: 4 };
    video.fire("error");
    expect(heardByPage).toEqual(["error"]);
  });

  it("asks no copy for a video no larger than the copy", async () => {
    const { player, copies } = setUp();
    player.open("url:small", "/m/small.mp4");
    player.setFacts("/m/small.mp4", { frameRate: 25, width: 960, height: 540 });
    player.setFacts("/m/small.mp4", null);
    await settle();
    expect(copies.asked).toEqual([]);
    expect(player.getSnapshot().seekCopy).toBeNull();
  });
});
