// Drives the page's one player through the video's clips: playing one clip or a list one clip
// after another, going to a clip's start, seeking, the time reports that end a clip, the loop
// between the START and END marks, and the play head the timeline shows.
//
// The page renders from `snapshot` and `playHead`; the controller is told about the player
// with `attach`. Each step of a clip list is a pure function of the state and a time
// (playQueue.ts): this page holds one video, so the player is only told to pause, seek and
// play. The playback page's controller (pages/playback/model/playbackController.ts) must
// also bring another video into the player in the middle of a queue; and the pages' rules
// differ: here a card's Play keeps the queue and the end of the last clip clears everything,
// there Play empties the queue and the last clip stays current; here the play head follows
// every time report, there only those with a current clip.

import type { Clip } from "../../data/clips";
import { durationOf } from "../../widgets/player/element";
import { loopEntry, loopsBack, markedStretch, type Stretch } from "../../widgets/player/loop";
import { dropScrub, scrubTo } from "../../widgets/player/scrub";
import { createTimeStore, type TimeStore } from "../../widgets/player/timeStore";
import {
  afterSeek,
  goToStart,
  IDLE,
  type PlayState,
  playClip,
  playList,
  type Step,
  timeReport,
} from "./playQueue";

// The part of a video element the controller uses.
export interface AnalysisElement extends EventTarget {
  currentTime: number;
  readonly duration: number;
  readonly paused: boolean;
  play(): Promise<void>;
  pause(): void;
}

// Calls `watch` on every frame while the player plays; answers a function that stops it.
export type FrameSource = (watch: () => void) => () => void;

export interface AnalysisSnapshot {
  // The clip that plays, and the clip type name in the timeline's header.
  currentId: string | null;
  nowPlaying: string | null;
  // The video's duration; 0 until the player has read it.
  duration: number;
}

const START: AnalysisSnapshot = { currentId: null, nowPlaying: null, duration: 0 };

export class AnalysisController {
  // The time the timeline shows; it changes on every time report, so it is a store of its own.
  readonly playHead: TimeStore = createTimeStore();
  private play: PlayState<Clip> = IDLE;
  private view: AnalysisSnapshot = START;
  private readonly listeners = new Set<() => void>();
  private video: AnalysisElement | null = null;
  // The loop switch and the marks it repeats between.
  private loopOn = false;
  private marks: { start: number | null; end: number | null } = { start: null, end: null };
  private stretch: Stretch | null = null;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): AnalysisSnapshot => this.view;

  private setView(change: Partial<AnalysisSnapshot>): void {
    const next = { ...this.view, ...change };
    if (
      next.currentId === this.view.currentId &&
      next.nowPlaying === this.view.nowPlaying &&
      next.duration === this.view.duration
    ) {
      return;
    }
    this.view = next;
    for (const listener of this.listeners) listener();
  }

  private setPlay(next: PlayState<Clip>): void {
    this.play = next;
    this.setView({ currentId: next.current?.id ?? null, nowPlaying: next.nowPlaying });
  }

  // Listens to the player until the returned function is called.
  attach(video: AnalysisElement, frames: FrameSource): () => void {
    this.video = video;
    const duration = () => this.setView({ duration: durationOf(video) });
    const handlers: [string, () => void][] = [
      ["loadedmetadata", duration],
      ["durationchange", duration],
      ["timeupdate", () => this.report(video.currentTime)],
      ["ended", () => this.onEnded(video)],
    ];
    for (const [type, handler] of handlers) video.addEventListener(type, handler);
    // Time reports come a few times a second; the end of the clip that plays and the END mark
    // of the loop are also looked for on every frame, so the player stops close to them.
    const stopFrames = frames(() => this.onFrame(video));
    return () => {
      for (const [type, handler] of handlers) video.removeEventListener(type, handler);
      stopFrames();
      if (this.video === video) this.video = null;
    };
  }

  // Carries out a step: the new state, then the player's orders in turn.
  private apply(step: Step<Clip> | null): void {
    if (!step) return;
    this.setPlay(step.state);
    const video = this.video;
    const { pause, seekTo, play } = step.order;
    if (pause) video?.pause();
    if (seekTo !== undefined) {
      if (video) {
        dropScrub(video);
        video.currentTime = seekTo;
      }
      this.playHead.set(seekTo);
    }
    // A player that refuses to play changes nothing.
    if (play) video?.play().catch(() => {});
  }

  private report(time: number): void {
    this.playHead.set(time);
    this.apply(timeReport(this.play, time));
  }

  private onFrame(video: AnalysisElement): void {
    const current = this.play.current;
    if (current && !video.paused && video.currentTime >= current.end) {
      this.report(video.currentTime);
    }
    const stretch = this.stretch;
    if (stretch && !video.paused && loopsBack(video.currentTime, stretch)) this.seek(stretch.start);
  }

  // A clip that reaches past the video's end ends with the video; an END mark at the very end
  // of the video: the player stops there and the loop plays again.
  private onEnded(video: AnalysisElement): void {
    this.playHead.set(video.currentTime);
    this.apply(timeReport(this.play, Number.POSITIVE_INFINITY));
    const stretch = this.stretch;
    if (stretch) {
      this.seek(stretch.start);
      video.play().catch(() => {});
    }
  }

  // A card's Play: this clip; the queue and its position stay.
  playClip(clip: Clip): void {
    this.apply(playClip(this.play, clip));
  }

  // The left column's play button, the timeline's play-all and a lane's play button; false
  // for an empty list.
  playList(list: readonly Clip[]): boolean {
    const step = playList(this.play, list);
    this.apply(step);
    return step !== null;
  }

  // "Go to start" and a click on a clip bar.
  goToStart(clip: Clip): void {
    this.apply(goToStart(this.play, clip));
  }

  // The arrow keys, the transport, a click on the timeline, a drag of its play head
  // (`scrubbing`: a seek still under way shows its picture first).
  seek(seconds: number, scrubbing = false): void {
    const video = this.video;
    if (video && scrubbing) {
      scrubTo(video, seconds);
    } else if (video) {
      dropScrub(video);
      video.currentTime = seconds;
    }
    this.playHead.set(seconds);
    this.setPlay(afterSeek(this.play));
  }

  togglePlay(): void {
    const video = this.video;
    if (!video) return;
    if (video.paused) video.play().catch(() => {});
    else video.pause();
  }

  // The loop: while it is on and both marks are set, the player goes back from the END mark
  // to the START mark and plays on. Switched on (or a mark set anew) outside the stretch, the
  // player goes to its START.
  setLoop(on: boolean): void {
    this.loopOn = on;
    this.loopChanged();
  }

  setMarks(start: number | null, end: number | null): void {
    if (start === this.marks.start && end === this.marks.end) return;
    this.marks = { start, end };
    this.loopChanged();
  }

  private loopChanged(): void {
    const stretch = this.loopOn ? markedStretch(this.marks.start, this.marks.end) : null;
    this.stretch = stretch;
    const video = this.video;
    if (!stretch || !video) return;
    const entry = loopEntry(video.currentTime, stretch);
    if (entry !== null) this.seek(entry);
  }
}
