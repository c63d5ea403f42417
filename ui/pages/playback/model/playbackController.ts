// Drives the page's one player through the project's clips: loading a clip's video (or only
// seeking when the player holds it already), playing one clip or a queue across videos,
// going to a clip's start, seeking from the timeline, and stopping at a clip's end.
//
// The page renders from `snapshot`; the controller is told about the page's player element
// with `attach`. Why the analysis page has a controller of its own is told in
// pages/analysis/analysisController.ts.

import type { ProjectClip } from "../../../data/clips";
import { durationOf } from "../../../widgets/player/element";
import { dropScrub, scrubTo } from "../../../widgets/player/scrub";
import { type CoreDeps, defaultCoreDeps, streamUrlOf } from "../../videos-shared/streamUrl";
import { clipVideoPath } from "./clipPath";

// The part of a video element the controller uses.
export interface PlayerElement extends EventTarget {
  currentTime: number;
  readonly duration: number;
  src: string;
  readonly paused: boolean;
  play(): Promise<void>;
  pause(): void;
}

export interface PlaybackSnapshot {
  // The clip last loaded for playing; its end stops playback and its video is the player's.
  current: ProjectClip | null;
  queue: readonly ProjectClip[];
  position: number | null;
  // The clip type name in the timeline's header.
  nowPlaying: string | null;
  // The loaded video's duration; 0 until the player has read it.
  duration: number;
  playHeadTime: number;
  // The file and name of the video the player was last given.
  playerPath: string | null;
  playerVideoName: string | null;
  // The id of that video.
  playerVideoId: string | null;
}

// How long an unplayable clip of a queue stays on screen, with the player's message, before
// the queue moves on.
export const UNPLAYABLE_PAUSE_MS = 2000;

const IDLE: PlaybackSnapshot = {
  current: null,
  queue: [],
  position: null,
  nowPlaying: null,
  duration: 0,
  playHeadTime: 0,
  playerPath: null,
  playerVideoName: null,
  playerVideoId: null,
};

// Puts the player at `seconds`; a drag's seek still waiting is dropped.
function moveTo(video: PlayerElement, seconds: number): void {
  dropScrub(video);
  video.currentTime = seconds;
}

// What to do with a newly loaded video once it can play.
interface Arrival {
  serial: number;
  time: number;
  action: "play" | "pause";
  movePlayHead: boolean;
  // Whether the player has the new source yet (the URL may still be on its way).
  sourceSet: boolean;
  // Undoes the load's changes when the video cannot be loaded.
  fail: (error: unknown, afterMessage: boolean) => void;
  // The player was given the video and cannot play it; it says so itself, over the picture.
  unplayable: () => void;
}

export class PlaybackController {
  private state: PlaybackSnapshot = IDLE;
  private readonly listeners = new Set<() => void>();
  private video: PlayerElement | null = null;
  private serial = 0;
  // A video on its way into the player. Time reports meanwhile still come from the former
  // video and are not compared with the new clip's end.
  private arrival: Arrival | null = null;
  // The video whose stream the player was last given.
  private playerVideoId: string | null = null;
  // The wait before a queue moves on from a clip that cannot be played.
  private skipTimer: ReturnType<typeof setTimeout> | null = null;
  // Whether the current clip repeats when it reaches its end.
  private loop = false;
  // Gives the player a video's stream (the page's player may show the video's fast-seek copy
  // instead); by default the element takes the URL.
  private openSource: (url: string, path: string) => void = () => {};

  constructor(private readonly deps: CoreDeps = defaultCoreDeps) {}

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): PlaybackSnapshot => this.state;

  private set(change: Partial<PlaybackSnapshot>): void {
    this.state = { ...this.state, ...change };
    for (const listener of this.listeners) listener();
  }

  // Listens to the player until the returned function is called; `open` gives it a video's
  // stream.
  attach(video: PlayerElement, open?: (url: string, path: string) => void): () => void {
    this.video = video;
    this.openSource =
      open ??
      ((url) => {
        video.src = url;
      });
    const handlers: [string, () => void][] = [
      ["timeupdate", () => this.onTime()],
      ["ended", () => this.onEnded()],
      ["canplay", () => this.onCanPlay()],
      ["durationchange", () => this.onDuration()],
      ["loadedmetadata", () => this.onDuration()],
      ["emptied", () => this.onDuration()],
      ["error", () => this.onMediaError()],
    ];
    for (const [type, handler] of handlers) video.addEventListener(type, handler);
    return () => {
      for (const [type, handler] of handlers) video.removeEventListener(type, handler);
      this.serial += 1;
      this.arrival = null;
      this.cancelSkip();
      if (this.video === video) this.video = null;
    };
  }

  // "▶ Play": this clip alone.
  playClip(clip: ProjectClip): void {
    this.set({ queue: [], position: null });
    this.load(clip, false);
  }

  // "Play All", the timeline's play-all and a lane's play button.
  playList(list: readonly ProjectClip[]): void {
    if (list.length === 0) {
      this.deps.notify("No clips to play.");
      return;
    }
    this.set({ queue: [...list], position: 0 });
    this.load(list[0], true);
  }

  // "📍 Go" and a click on a clip bar: the clip's start, paused. No clip is current after it.
  goTo(clip: ProjectClip): void {
    const video = this.video;
    if (!video) return;
    const formerLabel = this.state.nowPlaying;
    const sameVideo = this.holdsVideoOf(clip);
    this.set({ nowPlaying: clip.type_name });
    if (sameVideo && this.arrival) {
      Object.assign(this.arrival, { time: clip.start, action: "pause", movePlayHead: true });
    } else if (sameVideo) {
      moveTo(video, clip.start);
      video.pause();
      this.set({ playHeadTime: clip.start });
    } else {
      this.openVideo(
        clip,
        { time: clip.start, action: "pause", movePlayHead: true },
        (error) => {
          this.deps.log("Go to clip start error:", error);
          this.deps.notify("Failed to open clip video.");
          this.set({ nowPlaying: formerLabel });
        },
        () => this.set({ current: null }),
      );
    }
    this.set({ current: null });
  }

  // A click on the timeline's ruler or lanes, or a drag of its play head (`scrubbing`: a seek
  // still under way shows its picture first).
  seek(seconds: number, scrubbing = false): void {
    const video = this.video;
    if (!video) return;
    // The user's own position wins over a video still on its way in.
    this.serial += 1;
    this.arrival = null;
    if (scrubbing) scrubTo(video, seconds);
    else moveTo(video, seconds);
    this.set({ playHeadTime: seconds, current: null });
  }

  // The transport's loop: while it is on, the current clip plays again from its start when it
  // reaches its end, and the queue waits.
  setLoop(on: boolean): void {
    this.loop = on;
  }

  // After the clips were read again: the current clip and the queue take the new values of
  // their clips, so an edited end stops playback where it now lies.
  refresh(clips: readonly ProjectClip[]): void {
    const byId = new Map(clips.map((clip) => [clip.id, clip]));
    const fresh = (clip: ProjectClip) => byId.get(clip.id) ?? clip;
    const { current, queue } = this.state;
    this.set({ current: current && fresh(current), queue: queue.map(fresh) });
  }

  // The same video test: the player holds the clip's video when a clip is current and it
  // belongs to the same video.
  private holdsVideoOf(clip: ProjectClip): boolean {
    return this.state.current !== null && this.state.current.video_id === clip.video_id;
  }

  // Loads the clip into the player and plays it. `fromQueue` marks the next entry of a queue.
  private load(clip: ProjectClip, fromQueue: boolean): void {
    const video = this.video;
    if (!video) return;
    const former = { current: this.state.current, nowPlaying: this.state.nowPlaying };
    const sameVideo = this.holdsVideoOf(clip);
    this.set({ current: clip, nowPlaying: clip.type_name });
    if (sameVideo && this.arrival) {
      Object.assign(this.arrival, { time: clip.start, action: "play", movePlayHead: false });
      return;
    }
    if (sameVideo) {
      moveTo(video, clip.start);
      this.play(video);
      return;
    }
    const fail = (error: unknown, told: boolean) => {
      if (!told) {
        this.deps.log("Clip video load error:", error);
        this.deps.notify("Failed to open clip video.");
      }
      // The clip does not play. The player keeps the video it holds, and the current clip
      // goes back to the one of that video, or to none, so the next same video test is right.
      const keep = former.current !== null && former.current.video_id === this.playerVideoId;
      this.set({
        current: keep ? former.current : null,
        nowPlaying: keep && !fromQueue ? former.nowPlaying : null,
        queue: [],
        position: null,
      });
    };
    const target = { time: clip.start, action: "play", movePlayHead: false } as const;
    this.openVideo(clip, target, fail, () => this.skipUnplayable());
  }

  // The player holds a video it cannot play (it says so over the picture): no clip is current,
  // so the next clip loads its video afresh. A queue moves on to its next entry after a
  // moment, unless the user has done something else with the player meanwhile.
  private skipUnplayable(): void {
    this.set({ current: null });
    const { queue, position } = this.state;
    if (queue.length === 0 || position === null || position >= queue.length - 1) {
      this.set({ queue: [], position: null, nowPlaying: null });
      return;
    }
    const serial = this.serial;
    this.cancelSkip();
    this.skipTimer = setTimeout(() => {
      this.skipTimer = null;
      if (this.serial !== serial || !this.video || this.state.queue !== queue) return;
      this.set({ position: position + 1 });
      this.load(queue[position + 1], true);
    }, UNPLAYABLE_PAUSE_MS);
  }

  private cancelSkip(): void {
    if (this.skipTimer !== null) clearTimeout(this.skipTimer);
    this.skipTimer = null;
  }

  // Finds the clip's file, asks for its stream URL and gives it to the player; `target` is
  // applied when the player first reports that it can play.
  private async openVideo(
    clip: ProjectClip,
    target: Pick<Arrival, "time" | "action" | "movePlayHead">,
    fail: Arrival["fail"],
    unplayable: Arrival["unplayable"],
  ): Promise<void> {
    const serial = ++this.serial;
    this.cancelSkip();
    const arrival: Arrival = { serial, ...target, sourceSet: false, fail, unplayable };
    this.arrival = arrival;
    const latest = () => this.serial === serial && this.video !== null;
    let path: string;
    try {
      path = await clipVideoPath(clip, this.deps);
    } catch (error) {
      if (latest()) this.failArrival(error, true);
      return;
    }
    let url: string;
    try {
      url = await streamUrlOf(path, this.deps);
    } catch (error) {
      if (latest()) this.failArrival(error, false);
      return;
    }
    const video = this.video;
    if (!latest() || !video) return;
    this.openSource(url, path);
    this.playerVideoId = clip.video_id;
    arrival.sourceSet = true;
    this.set({ playerPath: path, playerVideoName: clip.video_name, playerVideoId: clip.video_id });
  }

  private failArrival(error: unknown, afterMessage: boolean): void {
    const arrival = this.arrival;
    this.arrival = null;
    arrival?.fail(error, afterMessage);
  }

  private play(video: PlayerElement): void {
    video.play().catch((error) => this.deps.log("Video play() refused:", error));
  }

  private onCanPlay(): void {
    const arrival = this.arrival;
    const video = this.video;
    if (!arrival?.sourceSet || !video) return;
    this.arrival = null;
    moveTo(video, arrival.time);
    if (arrival.action === "play") this.play(video);
    else video.pause();
    if (arrival.movePlayHead) this.set({ playHeadTime: arrival.time });
  }

  // A media error while a new video loads: the player cannot play that video.
  private onMediaError(): void {
    const arrival = this.arrival;
    if (!arrival?.sourceSet) return;
    this.arrival = null;
    this.deps.log("Clip video cannot be played:", this.video?.src ?? "");
    arrival.unplayable();
  }

  private onTime(): void {
    const video = this.video;
    const { current } = this.state;
    if (!video || !current || this.arrival) return;
    const time = video.currentTime;
    this.set({ playHeadTime: time });
    if (time >= current.end) this.endOfClip(video);
  }

  // The video ended before the clip's end (an end beyond the file's last frame): the clip is
  // over all the same.
  private onEnded(): void {
    const video = this.video;
    if (video && this.state.current && !this.arrival) this.endOfClip(video);
  }

  private endOfClip(video: PlayerElement): void {
    const { current } = this.state;
    if (this.loop && current) {
      moveTo(video, current.start);
      this.set({ playHeadTime: current.start });
      this.play(video);
      return;
    }
    video.pause();
    const { queue, position } = this.state;
    if (queue.length > 0 && position !== null && position < queue.length - 1) {
      this.set({ position: position + 1 });
      this.load(queue[position + 1], true);
    } else {
      this.set({ queue: [], position: null, nowPlaying: null });
    }
  }

  private onDuration(): void {
    const duration = durationOf(this.video);
    if (duration !== this.state.duration) this.set({ duration });
  }
}
