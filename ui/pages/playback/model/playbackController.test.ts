import { afterEach, describe, expect, it, vi } from "vitest";
import type { ProjectClip } from "../../../data/clips";
import type { CoreDeps } from "../../videos-shared/streamUrl";
import { PlaybackController, type PlayerElement, UNPLAYABLE_PAUSE_MS } from "./playbackController";
import { clip } from "./testClips";

// A player that records what the page asks of it; the test plays the media side.
class FakePlayer extends EventTarget implements PlayerElement {
  currentTime = 0;
  duration = Number.NaN;
  paused = true;
  sources: string[] = [];
  private source = "";
  get src() {
    return this.source;
  }
  set src(url: string) {
    this.source = url;
    this.sources.push(url);
    this.currentTime = 0;
    this.paused = true;
  }
  async play() {
    this.paused = false;
  }
  pause() {
    this.paused = true;
  }
  // The media side: the new source is ready to play.
  ready(duration = 30) {
    this.duration = duration;
    this.fire("durationchange");
    this.fire("canplay");
  }
  at(time: number) {
    this.currentTime = time;
    this.fire("timeupdate");
  }
  fire(type: string) {
    this.dispatchEvent(new Event(type));
  }
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

// A controller on a fake player; the core answers stream URLs "url:<path>" unless told to
// fail for a path, and resolves bookmarks unless they start with "lost".
function setUp({ failingPaths = [] as string[] } = {}) {
  const player = new FakePlayer();
  const messages: string[] = [];
  const logs: string[] = [];
  const deps: CoreDeps = {
    call: async (cmd, args) => {
      if (cmd === "resolve_security_bookmark") {
        const bookmark = String(args.bookmark);
        if (bookmark.startsWith("lost")) throw "bookmark is stale";
        return bookmark;
      }
      const path = String(args.path);
      if (failingPaths.includes(path)) throw `No such file: ${path}`;
      return `url:${path}`;
    },
    notify: (message) => messages.push(message),
    log: (label) => logs.push(label),
  };
  const controller = new PlaybackController(deps);
  controller.attach(player);
  const state = () => controller.getSnapshot();
  return { player, controller, messages, logs, state };
}

const v1a = clip("v1a", 1, "v1", 0, 1);
const v2a = clip("v2a", 2, "v2", 2, 3);
const v2b = clip("v2b", 2, "v2", 5, 6);
const v1b = clip("v1b", 3, "v1", 1, 2);

describe("playing a list across videos", () => {
  it("loads a video's stream at each change of video and only seeks within one", async () => {
    const { player, controller, state } = setUp();
    const seeksAtPlay: number[] = [];
    player.play = async function () {
      this.paused = false;
      seeksAtPlay.push(this.currentTime);
    };
    controller.playList([v1a, v2a, v2b, v1b]);
    for (const [clipItem, newVideo] of [
      [v1a, true],
      [v2a, true],
      [v2b, false],
      [v1b, true],
    ] as [ProjectClip, boolean][]) {
      await flush();
      if (newVideo) player.ready();
      expect(state().current).toBe(clipItem);
      expect(state().nowPlaying).toBe(clipItem.type_name);
      player.at(clipItem.end);
    }
    expect(player.sources).toEqual([
      "url:/videos/v1.mp4",
      "url:/videos/v2.mp4",
      "url:/videos/v1.mp4",
    ]);
    expect(seeksAtPlay).toEqual([0, 2, 5, 1]);
    // The last clip ended: paused at its end, no queue, no label, the clip stays current.
    expect(player.paused).toBe(true);
    expect(state()).toMatchObject({ current: v1b, queue: [], position: null, nowPlaying: null });
  });

  it("does not compare the former video's time with the next clip's end while it loads", async () => {
    const { player, controller, state } = setUp();
    const early = clip("early", 1, "v2", 0.2, 0.8);
    controller.playList([v1a, early, v2b]);
    await flush();
    player.ready();
    player.at(1);
    // The former video's last report (its pause) arrives before the new one can play.
    player.at(1);
    await flush();
    expect(state().current).toBe(early);
    player.ready();
    expect(player.currentTime).toBe(0.2);
    player.at(0.5);
    expect(state()).toMatchObject({ current: early, position: 1, playHeadTime: 0.5 });
  });

  it("ends a clip whose end lies past the video's last frame when the video ends", async () => {
    const { player, controller, state } = setUp();
    const long = clip("long", 1, "v1", 29, 45);
    controller.playList([long, v1a]);
    await flush();
    player.ready(30);
    player.at(30);
    player.fire("ended");
    expect(state().current).toBe(v1a);
    expect(player.currentTime).toBe(0);
  });

  it("answers an empty list with a message", () => {
    const { controller, messages, player } = setUp();
    controller.playList([]);
    expect(messages).toEqual(["No clips to play."]);
    expect(player.sources).toEqual([]);
  });
});

describe("the same video test", () => {
  it("loads the stream again after Go, which leaves no clip current", async () => {
    const { player, controller, state } = setUp();
    controller.playClip(v1a);
    await flush();
    player.ready();
    controller.goTo(v1b);
    expect(player).toMatchObject({ currentTime: 1, paused: true });
    expect(state()).toMatchObject({ current: null, playHeadTime: 1, nowPlaying: "Set piece" });
    // With no clip current, time reports change nothing.
    player.at(7);
    expect(state().playHeadTime).toBe(1);
    controller.playClip(v1b);
    await flush();
    expect(player.sources).toHaveLength(2);
  });

  it("goes to a clip of another video once it can play, paused, with the play head there", async () => {
    const { player, controller, state } = setUp();
    controller.goTo(v2b);
    await flush();
    player.play = async () => {
      throw "must not play";
    };
    player.ready();
    expect(player).toMatchObject({ currentTime: 5, paused: true, src: "url:/videos/v2.mp4" });
    expect(state()).toMatchObject({ current: null, playHeadTime: 5, duration: 30 });
  });

  it("a seek from the timeline makes no clip current, so playback runs past the clip's end", async () => {
    const { player, controller, state } = setUp();
    controller.playClip(v2a);
    await flush();
    player.ready();
    controller.seek(12.5);
    expect(player.currentTime).toBe(12.5);
    player.play();
    player.at(13);
    expect(state()).toMatchObject({ current: null, playHeadTime: 12.5 });
    expect(player.paused).toBe(false);
  });

  it("lets only the latest of two loads in flight reach the player", async () => {
    const { player, controller, state } = setUp();
    controller.playClip(v1a);
    controller.playClip(v2a);
    await flush();
    expect(player.sources).toEqual(["url:/videos/v2.mp4"]);
    player.ready();
    expect(state().current).toBe(v2a);
    expect(player.currentTime).toBe(2);
  });
});

describe("a clip of another video that cannot be loaded", () => {
  async function playingV1() {
    const setup = setUp({ failingPaths: ["/videos/v2.mp4"] });
    setup.controller.playClip(v1a);
    await flush();
    setup.player.ready();
    return setup;
  }

  it("leaves the current clip on the video the player holds, so the next clip of it only seeks", async () => {
    const { player, controller, state, messages, logs } = await playingV1();
    controller.playClip(v2a);
    await flush();
    expect(messages).toEqual(["Failed to open clip video."]);
    expect(logs).toContain("Clip video load error:");
    expect(state()).toMatchObject({ current: v1a, nowPlaying: "Attack" });
    controller.playClip(v1b);
    expect(player.sources).toEqual(["url:/videos/v1.mp4"]);
    expect(player.currentTime).toBe(1);
  });

  it("stops a queue at the clip that cannot be loaded", async () => {
    const { player, controller, state } = await playingV1();
    controller.playList([v1b, v2a, v2b]);
    player.at(2);
    await flush();
    expect(state()).toMatchObject({ current: v1b, queue: [], position: null, nowPlaying: null });
  });

  it("shows only the bookmark message when the bookmark is lost", async () => {
    const { controller, messages, logs, state } = await playingV1();
    controller.playClip({ ...v2a, video_bookmark: "lost-1", video_name: "Final" });
    await flush();
    expect(messages).toEqual([
      '"Final" video permission could not be restored. Please delete and add the video again from Video Library.',
    ]);
    expect(logs).toEqual(["Bookmark çözülemedi:"]);
    expect(state().current).toBe(v1a);
  });

  it("forgets the current clip when the player was given the new video and could not read it", async () => {
    const { player, controller, state, messages } = await playingV1();
    controller.playClip(clip("v3a", 1, "v3", 0, 1));
    await flush();
    player.fire("error");
    // The player says why over the picture; no message box besides.
    expect(messages).toEqual([]);
    expect(state()).toMatchObject({ current: null, queue: [], nowPlaying: null });
    expect(state().playerPath).toBe("/videos/v3.mp4");
    // The next clip of the video before loads that video again.
    controller.playClip(v1b);
    await flush();
    expect(player.sources).toEqual([
      "url:/videos/v1.mp4",
      "url:/videos/v3.mp4",
      "url:/videos/v1.mp4",
    ]);
  });

  it("Go tells why after the bookmark message and leaves no clip current", async () => {
    const { player, controller, state, messages, logs } = await playingV1();
    controller.goTo({ ...v2a, video_bookmark: "lost-1", video_name: "Final" });
    await flush();
    expect(messages).toHaveLength(2);
    expect(messages[1]).toBe("Failed to open clip video.");
    expect(logs).toEqual(["Bookmark çözülemedi:", "Go to clip start error:"]);
    expect(state()).toMatchObject({ current: null, nowPlaying: "Attack" });
    expect(player.sources).toHaveLength(1);
  });
});

describe("a queue entry whose video cannot be played", () => {
  const v3a = clip("v3a", 1, "v3", 0, 1);

  async function queueStuckAtV3() {
    const setup = setUp();
    setup.controller.playList([v1a, v3a, v2a]);
    await flush();
    setup.player.ready();
    setup.player.at(1);
    await flush();
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    setup.player.fire("error");
    return setup;
  }
  afterEach(() => vi.useRealTimers());
  // Promise callbacks only: the timers are fake here.
  const settle = async () => {
    for (let i = 0; i < 10; i += 1) await Promise.resolve();
  };

  it("moves on to the next entry after a pause", async () => {
    const { player, state } = await queueStuckAtV3();
    expect(state()).toMatchObject({ current: null, position: 1, nowPlaying: "Attack" });
    vi.advanceTimersByTime(UNPLAYABLE_PAUSE_MS - 1);
    expect(player.sources).toHaveLength(2);
    vi.advanceTimersByTime(1);
    await settle();
    expect(player.sources.at(-1)).toBe("url:/videos/v2.mp4");
    player.ready();
    expect(state()).toMatchObject({ current: v2a, position: 2, nowPlaying: "Defence" });
    expect(player.paused).toBe(false);
  });

  it("stays put when the user plays, seeks or goes elsewhere meanwhile", async () => {
    for (const act of [
      (c: PlaybackController) => c.seek(0.5),
      (c: PlaybackController) => c.playClip(v1b),
      (c: PlaybackController) => c.goTo(v1b),
    ]) {
      const { player, controller } = await queueStuckAtV3();
      act(controller);
      await settle();
      const sources = player.sources.length;
      vi.advanceTimersByTime(UNPLAYABLE_PAUSE_MS * 2);
      await settle();
      expect(player.sources).toHaveLength(sources);
      vi.useRealTimers();
    }
  });

  it("ends the queue when it was the last entry", async () => {
    const { player, controller, state } = setUp();
    controller.playList([v1a, v3a]);
    await flush();
    player.ready();
    player.at(1);
    await flush();
    player.fire("error");
    expect(state()).toMatchObject({ current: null, queue: [], position: null, nowPlaying: null });
  });
});

describe("refresh", () => {
  it("gives the current clip and the queue their clips' new values", async () => {
    const { player, controller, state } = setUp();
    controller.playList([v1a, v1b]);
    await flush();
    player.ready();
    const shorter = { ...v1a, end: 0.5 };
    controller.refresh([shorter, { ...v1b }]);
    expect(state().current).toBe(shorter);
    player.at(0.5);
    expect(state().current?.id).toBe("v1b");
  });
});

describe("the loop", () => {
  it("repeats the current clip while it is on, and the queue goes on once it is off", async () => {
    const { player, controller, state } = setUp();
    controller.playList([v2a, v2b]);
    await flush();
    player.ready();
    controller.setLoop(true);
    player.at(3);
    expect(state().current?.id).toBe("v2a");
    expect(player.currentTime).toBe(2);
    expect(player.paused).toBe(false);
    player.at(3.1);
    expect(state().current?.id).toBe("v2a");
    expect(state().position).toBe(0);

    controller.setLoop(false);
    player.at(3);
    expect(state().current?.id).toBe("v2b");
    expect(player.currentTime).toBe(5);
  });
});
