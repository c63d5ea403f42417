// One player: the <video> element and everything every page does with it the same way. Its
// clock (the time, read on every frame while it plays), the video's frame rate, the speed, the
// loop switch, the transport's actions, the source (a new video, or the same video from another
// file at the same time and play state), the video's fast-seek copy (shown once it is ready,
// unless the user asks for the original), the restart of a stalled playback and the message
// over a video that cannot be played. What a seek, play/pause and the loop mean on a page is
// the page's: it routes them to its own controller.
//
// The copy has the original's frames at the original's times, so every time the page reads or
// sets is the same on either: clips, marks and exports keep referring to the original.
//
// The page draws from `getSnapshot` and `clock`; PlayerView attaches the element.

import { durationOf, stopPlayer } from "./element";
import { DEFAULT_FRAME_RATE } from "./frames";
import { pictureRect, type Rect } from "./picture";
import { type SeekCopies, type SeekCopyState, seekCopies, wantsSeekCopy } from "./seekCopies";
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
  // How the video's fast-seek copy stands; null for a video that gets none (or before the
  // core has said).
  seekCopy: SeekCopyState | null;
  // Whether the picture comes from the copy, and whether the user asked for the original.
  showingCopy: boolean;
  preferOriginal: boolean;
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
  seekCopy: null,
  showingCopy: false,
  preferOriginal: false,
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
  // True from a source switch until the new source stands at the old time: the jumps to 0 and
  // back that the switch makes are the player's own, not the user's.
  private switchingSource = false;
  // The source the page gave (the original file), and the video whose copy is wanted.
  private original: { url: string; path: string | null } | null = null;
  private copyPath: string | null = null;
  // Copies that could not be played: the original plays instead.
  private readonly brokenCopies = new Set<string>();
  // Holds the last picture over the player while a switch brings in the other source.
  private freeze: HTMLCanvasElement | null = null;
  private releaseFreeze: (() => void) | null = null;

  constructor(
    private readonly fileExists?: FileExists,
    private readonly copies: SeekCopies = seekCopies,
  ) {}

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

  // Takes the element into service until the returned function is called; `freeze` is the
  // canvas that holds the picture while the source switches.
  attach(video: HTMLVideoElement, freeze: HTMLCanvasElement | null = null): () => void {
    this.element = video;
    this.freeze = freeze;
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

    // A copy that cannot be played gives way to the original, unseen by the page: its error
    // goes no further than here.
    const onError = (event: Event) => {
      if (!this.state.showingCopy || !video.error || !this.original) return;
      event.stopImmediatePropagation();
      console.error("Fast-seek copy cannot be played:", video.getAttribute("src"));
      const copy = this.copyOf(this.original.path);
      if (copy?.url) this.brokenCopies.add(copy.url);
      this.switchTo(this.original.url, false);
    };
    video.addEventListener("error", onError);
    const stopCopies = this.copies.subscribe(() => this.copyChanged());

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
      video.removeEventListener("error", onError);
      stopCopies();
      this.unfreeze();
      stopWatchdog();
      stopUnplayable();
      this.cancelSwitch();
      if (this.element === video) {
        this.element = null;
        this.freeze = null;
      }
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

  // The video file the page gave (not a fast-seek copy of it), when known.
  get filePath(): string | null {
    return this.original?.path ?? this.path;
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

  // What the file at `path` holds, once known: its frame rate, and whether its picture is
  // large enough to be worth a fast-seek copy (which is then asked for: the core makes it
  // when there is none).
  setFacts(
    path: string | null,
    facts: { frameRate: number | null; width: number | null; height: number | null } | null,
  ): void {
    this.setFrameRate(facts?.frameRate);
    const wanted = path !== null && wantsSeekCopy(facts) ? path : null;
    if (wanted === this.copyPath) return;
    this.copyPath = wanted;
    if (wanted) void this.copies.ask(wanted);
    this.copyChanged();
  }

  // A new video, from its start: its copy when that is ready (and the user has not asked for
  // the original), else the file at `url`.
  open(url: string, path: string | null = this.path): void {
    const video = this.element;
    if (!video) return;
    this.cancelSwitch();
    this.unfreeze();
    this.setPath(path);
    this.original = { url, path };
    const copy = this.usableCopy();
    video.src = copy ?? url;
    this.set({ showingCopy: copy !== null, seekCopy: this.wantedCopyState() });
  }

  // The same video from another source (another copy of the file), at the time it stood and
  // playing if it played.
  switchSource(url: string, path: string | null = this.path): void {
    this.original = { url, path };
    this.switchTo(url, false);
  }

  // Shows the original's full picture (a shirt number), or the copy again.
  setPreferOriginal(preferOriginal: boolean): void {
    if (preferOriginal === this.state.preferOriginal) return;
    this.set({ preferOriginal });
    this.copyChanged();
  }

  // Stops making the video's copy, or asks for it again after a failure or a cancel.
  cancelSeekCopy(): void {
    if (this.copyPath) void this.copies.cancel(this.copyPath);
  }

  askSeekCopyAgain(): void {
    if (this.copyPath) void this.copies.ask(this.copyPath, true);
  }

  // The copy of the file at `path` as last heard of.
  private copyOf(path: string | null): SeekCopyState | null {
    return path ? (this.copies.state(path) ?? null) : null;
  }

  private wantedCopyState(): SeekCopyState | null {
    const path = this.original?.path ?? null;
    return path !== null && path === this.copyPath ? this.copyOf(path) : null;
  }

  // The URL of the copy to show now, if any.
  private usableCopy(): string | null {
    const copy = this.wantedCopyState();
    if (this.state.preferOriginal || copy?.state !== "ready" || !copy.url) return null;
    return this.brokenCopies.has(copy.url) ? null : copy.url;
  }

  // The copy's state changed, or whether it is wanted: the player follows.
  private copyChanged(): void {
    const seekCopy = this.wantedCopyState();
    if (seekCopy !== this.state.seekCopy) this.set({ seekCopy });
    const original = this.original;
    if (!this.element || !original) return;
    const copy = this.usableCopy();
    if (copy && !this.state.showingCopy) this.switchTo(copy, true);
    else if (!copy && this.state.showingCopy) this.switchTo(original.url, false);
  }

  // Brings in `url` (the copy or the original) at the time it stood, playing if it played,
  // with the last picture held until the new one is there.
  private switchTo(url: string, showingCopy: boolean): void {
    const video = this.element;
    if (!video) return;
    const time = video.currentTime;
    const playing = !video.paused;
    this.cancelSwitch();
    this.holdPicture(video);
    this.setPath(this.original?.path ?? this.path);
    this.switchingSource = true;
    video.src = url;
    this.set({ showingCopy });
    const arrived = () => {
      this.switchingSource = false;
    };
    const arrive = () => {
      video.currentTime = time;
      if (playing) video.play().catch(() => {});
      this.unfreezeAfterSeek(video);
      // Listened to after every other "seeked" listener of the element: they still see the
      // switch's own seek as the switch's.
      video.addEventListener("seeked", arrived, { once: true });
      this.pendingSwitch = () => {
        video.removeEventListener("seeked", arrived);
        arrived();
      };
    };
    video.addEventListener("loadedmetadata", arrive, { once: true });
    this.pendingSwitch = () => {
      video.removeEventListener("loadedmetadata", arrive);
      arrived();
    };
  }

  // Whether a source switch is bringing in the other source now.
  get switching(): boolean {
    return this.switchingSource;
  }

  private cancelSwitch(): void {
    this.pendingSwitch?.();
    this.pendingSwitch = null;
  }

  // Draws the picture the player shows on the freeze canvas, over the element's box.
  private holdPicture(video: HTMLVideoElement): void {
    const canvas = this.freeze;
    this.unfreeze();
    if (!canvas || video.readyState < 2 || !video.videoWidth) return;
    try {
      canvas.width = video.videoWidth;
      canvas.height = video.videoHeight;
      canvas.getContext("2d")?.drawImage(video, 0, 0);
    } catch {
      return;
    }
    Object.assign(canvas.style, {
      left: `${video.offsetLeft}px`,
      top: `${video.offsetTop}px`,
      width: `${video.clientWidth}px`,
      height: `${video.clientHeight}px`,
      display: "block",
    });
    // Whatever happens to the new source, the held picture goes in a while.
    const timer = setTimeout(() => this.unfreeze(), 3000);
    const onError = () => this.unfreeze();
    video.addEventListener("error", onError, { once: true });
    this.releaseFreeze = () => {
      clearTimeout(timer);
      video.removeEventListener("error", onError);
      canvas.style.display = "none";
    };
  }

  // Lets the held picture go once the new source shows its own at the time.
  private unfreezeAfterSeek(video: HTMLVideoElement): void {
    if (!this.releaseFreeze) return;
    video.addEventListener(
      "seeked",
      () => requestAnimationFrame(() => requestAnimationFrame(() => this.unfreeze())),
      { once: true },
    );
  }

  private unfreeze(): void {
    this.releaseFreeze?.();
    this.releaseFreeze = null;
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
