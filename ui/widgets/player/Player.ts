// One player: the <video> element and everything every page does with it the same way. Its
// clock (the time, read on every frame while it plays), the video's frame rate, the speed, the
// loop switch, the transport's actions, the source (a new video, or the same video from another
// file at the same time and play state), the restart of a stalled playback and the message
// over a video that cannot be played. What a seek, play/pause and the loop mean on a page is
// the page's: it routes them to its own controller.
//
// The page draws from `getSnapshot` and `clock`; PlayerView attaches the element.

import { durationOf, stopPlayer } from "./element";
import { DEFAULT_FRAME_RATE } from "./frames";
import { pictureRect, type Rect } from "./picture";
import { attachStallWatchdog } from "./stallWatchdog";
import { applySpeed, runTransport } from "./transport";
import type { TransportAction } from "./transportKeys";
import { type FileExists, type Unplayable, watchUnplayable } from "./unplayable";

export interface PlayerSnapshot {
  speed: number;
  // The transport's loop switch; what it repeats is the page's.
  loop: boolean;
  shortcutsOpen: boolean;
  // The loaded video's frame rate, or the default while it is not known.
  frameRate: number;
  // Set while the player's video cannot be played.
  unplayable: Unplayable | null;
  // Whether the player has been given a video (its file is known).
  hasVideo: boolean;
}

export interface Clock {
  time: number;
  duration: number;
  paused: boolean;
  // The seconds left while a drawing holds the picture, else null.
  hold: number | null;
}

// What the page makes of the transport's actions.
export interface PlayerRoutes {
  // The page's own seek (a seek may end the clip that plays, move the play head, …); by
  // default the player only moves.
  seek?(seconds: number): void;
  // The page's own play/pause; by default the player's.
  togglePlay?(): void;
  // What the loop switch repeats; by default the whole video.
  loop?(on: boolean): void;
}

// Whether the transport can act: not before the player has a video, nor on one that cannot
// be played.
export function transportActs(state: PlayerSnapshot): boolean {
  return state.hasVideo && state.unplayable === null;
}

// Called on every frame while the player plays, with its element.
export type FrameWatch = (video: HTMLVideoElement) => void;

const START: PlayerSnapshot = {
  speed: 1,
  loop: false,
  shortcutsOpen: false,
  frameRate: DEFAULT_FRAME_RATE,
  unplayable: null,
  hasVideo: false,
};

const CLOCK_EVENTS = ["timeupdate", "seeked", "seeking", "pause", "durationchange", "emptied"];
// A new source starts at the default speed, which is the chosen one; some players reset it
// anyway, so it is set again whenever a video loads or plays.
const SPEED_EVENTS = ["loadstart", "loadedmetadata", "play"];

export class Player {
  private element: HTMLVideoElement | null = null;
  private state: PlayerSnapshot = START;
  private clockState: Clock = { time: 0, duration: 0, paused: true, hold: null };
  private readonly listeners = new Set<() => void>();
  private readonly clockListeners = new Set<() => void>();
  private readonly frameWatches = new Set<FrameWatch>();
  // What the "draw" action opens (the page's drawing layer), when there is one.
  private drawHandler: (() => void) | null = null;
  private routes: PlayerRoutes = {};
  // The file the current source comes from, for the message over an unplayable video.
  private path: string | null = null;
  // A source switch waiting for the new source's metadata.
  private pendingSwitch: (() => void) | null = null;

  constructor(private readonly fileExists?: FileExists) {}

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): PlayerSnapshot => this.state;

  // The time, the duration and whether it plays, as a store of its own: it changes on every
  // frame while the video plays, and only the time read-outs follow it.
  readonly clock = {
    subscribe: (listener: () => void): (() => void) => {
      this.clockListeners.add(listener);
      return () => this.clockListeners.delete(listener);
    },
    get: (): Clock => this.clockState,
  };

  // The element, once PlayerView has drawn it.
  get video(): HTMLVideoElement | null {
    return this.element;
  }

  private set(change: Partial<PlayerSnapshot>): void {
    this.state = { ...this.state, ...change };
    for (const listener of this.listeners) listener();
  }

  route(routes: PlayerRoutes): void {
    this.routes = routes;
  }

  // Takes the element into service until the returned function is called.
  attach(video: HTMLVideoElement): () => void {
    this.element = video;
    applySpeed(video, this.state.speed);
    const again = () => applySpeed(video, this.state.speed);
    for (const type of SPEED_EVENTS) video.addEventListener(type, again);

    let frame = 0;
    const read = () => this.readClock(video);
    const tick = () => {
      read();
      for (const watch of this.frameWatches) watch(video);
      frame = video.paused ? 0 : requestAnimationFrame(tick);
    };
    const onPlay = () => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(tick);
    };
    for (const type of CLOCK_EVENTS) video.addEventListener(type, read);
    video.addEventListener("play", onPlay);
    read();
    if (!video.paused) onPlay();

    const stopWatchdog = attachStallWatchdog(video);
    const stopUnplayable = watchUnplayable(
      video,
      () => this.path,
      (unplayable) => this.set({ unplayable }),
      this.fileExists,
    );
    return () => {
      cancelAnimationFrame(frame);
      for (const type of SPEED_EVENTS) video.removeEventListener(type, again);
      for (const type of CLOCK_EVENTS) video.removeEventListener(type, read);
      video.removeEventListener("play", onPlay);
      stopWatchdog();
      stopUnplayable();
      this.cancelSwitch();
      if (this.element === video) this.element = null;
    };
  }

  private readClock(video: HTMLVideoElement): void {
    const duration = Number.isFinite(video.duration) ? video.duration : 0;
    const old = this.clockState;
    if (
      old.time === video.currentTime &&
      old.duration === duration &&
      old.paused === video.paused
    ) {
      return;
    }
    this.clockState = { ...old, time: video.currentTime, duration, paused: video.paused };
    for (const listener of this.clockListeners) listener();
  }

  // The seconds a drawing still holds the picture for, shown beside the time; null ends it.
  showHold(seconds: number | null): void {
    if (this.clockState.hold === seconds) return;
    this.clockState = { ...this.clockState, hold: seconds };
    for (const listener of this.clockListeners) listener();
  }

  // What the "draw" action (its button and key D) opens until the returned function is called.
  onDraw(handler: () => void): () => void {
    this.drawHandler = handler;
    return () => {
      if (this.drawHandler === handler) this.drawHandler = null;
    };
  }

  // Watches every frame while the player plays (a clip's end, a loop's end); answers a
  // function that stops watching.
  onFrame(watch: FrameWatch): () => void {
    this.frameWatches.add(watch);
    return () => this.frameWatches.delete(watch);
  }

  // The file the player's source comes from, when known.
  setPath(path: string | null): void {
    this.path = path;
    if (this.state.hasVideo !== (path !== null)) this.set({ hasVideo: path !== null });
  }

  setFrameRate(rate: number | null | undefined): void {
    const frameRate = rate && rate > 0 ? rate : DEFAULT_FRAME_RATE;
    if (frameRate !== this.state.frameRate) this.set({ frameRate });
  }

  // A new video, from its start.
  open(url: string, path: string | null = this.path): void {
    const video = this.element;
    if (!video) return;
    this.cancelSwitch();
    this.setPath(path);
    video.src = url;
  }

  // The same video from another source (another copy of the file), at the time it stood and
  // playing if it played.
  switchSource(url: string, path: string | null = this.path): void {
    const video = this.element;
    if (!video) return;
    const time = video.currentTime;
    const playing = !video.paused;
    this.open(url, path);
    const arrive = () => {
      this.pendingSwitch = null;
      video.currentTime = time;
      if (playing) video.play().catch(() => {});
    };
    video.addEventListener("loadedmetadata", arrive, { once: true });
    this.pendingSwitch = () => video.removeEventListener("loadedmetadata", arrive);
  }

  private cancelSwitch(): void {
    this.pendingSwitch?.();
    this.pendingSwitch = null;
  }

  // Ends the player's reading of the stream.
  stop(): void {
    this.cancelSwitch();
    if (this.element) stopPlayer(this.element);
  }

  // The player's time; 0 while there is no player.
  time(): number {
    return this.element?.currentTime ?? 0;
  }

  duration(): number {
    return durationOf(this.element);
  }

  play(): void {
    this.element?.play().catch(() => {});
  }

  pause(): void {
    this.element?.pause();
  }

  // The picture's rectangle inside the element, in the element's pixels.
  pictureRect(): Rect | null {
    const video = this.element;
    if (!video) return null;
    return pictureRect(
      { width: video.clientWidth, height: video.clientHeight },
      { width: video.videoWidth, height: video.videoHeight },
    );
  }

  setSpeed(speed: number): void {
    this.set({ speed });
    if (this.element) applySpeed(this.element, speed);
  }

  setLoop(loop: boolean): void {
    this.set({ loop });
    if (this.routes.loop) this.routes.loop(loop);
    else if (this.element) this.element.loop = loop;
  }

  setShortcutsOpen(shortcutsOpen: boolean): void {
    this.set({ shortcutsOpen });
  }

  // A transport action, from its button or its key; only the shortcuts panel while the
  // transport cannot act.
  run(action: TransportAction): void {
    if (action !== "shortcuts" && !transportActs(this.state)) return;
    if (action === "draw") {
      this.drawHandler?.();
      return;
    }
    const { seek, togglePlay } = this.routes;
    runTransport(action, {
      video: () => this.element,
      frameRate: () => this.state.frameRate,
      seek: (seconds) => {
        if (seek) seek(seconds);
        else if (this.element) this.element.currentTime = seconds;
      },
      togglePlay: togglePlay ? () => togglePlay() : undefined,
      speed: () => this.state.speed,
      setSpeed: (speed) => this.setSpeed(speed),
      toggleLoop: () => this.setLoop(!this.state.loop),
      openShortcuts: () => this.setShortcutsOpen(true),
    });
  }
}
