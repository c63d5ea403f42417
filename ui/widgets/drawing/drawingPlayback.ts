// Plays a clip's drawings in the player: on reaching a drawing's time by playing, the player
// pauses on that frame with the drawing over it for the drawing's hold, then plays on; the
// transport's time shows the hold counting down. Play, a seek or another clip during a hold
// ends it. Drawings of hold 0 show from their time to the clip's end while the clip plays.
import type { Player } from "../player/Player";
import { type HeldClip, liveDrawings, reached } from "./holds";
import type { Drawing } from "./shapes";

export interface ShownDrawings {
  // The drawing holding the picture now.
  held: Drawing | null;
  // Drawings of hold 0 over the moving picture now.
  live: readonly Drawing[];
}

const NONE: ShownDrawings = { held: null, live: [] };

export interface PlayingClip extends HeldClip {
  id: string;
}

// Where play is taken to have come from when `clip` becomes the one that plays at `now`: a clip
// that has only just begun counts from its start, since the page names it a few frames after
// play began and a drawing at its first frame would be passed over otherwise.
export function firstReach(clip: HeldClip | null, now: number, jump = 0.75): number {
  if (clip && now >= clip.start && now - clip.start < jump) return clip.start - 0.001;
  return now - 0.001;
}

export class DrawingPlayback {
  private shown: ShownDrawings = NONE;
  private readonly listeners = new Set<() => void>();
  private clip: PlayingClip | null = null;
  private drawings: readonly Drawing[] = [];
  // The player's time at the last frame seen while it played; null after a jump.
  private last: number | null = null;
  private holdEnds = 0;
  private holdTimer: ReturnType<typeof setTimeout> | null = null;
  private countdown: ReturnType<typeof setInterval> | null = null;
  // Set while the player is moved or started by the hold itself.
  private ownSeek = false;
  private ownPlay = false;
  // Whether the held picture was put back on the drawing's frame once already.
  private settled = false;

  constructor(private readonly player: Player) {}

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): ShownDrawings => this.shown;

  private show(next: ShownDrawings): void {
    const same =
      next.held === this.shown.held &&
      next.live.length === this.shown.live.length &&
      next.live.every((d, i) => d === this.shown.live[i]);
    if (same) return;
    this.shown = next;
    for (const listener of this.listeners) listener();
  }

  // Follows the player's element until the returned function is called.
  attach(): () => void {
    const video = this.player.video;
    if (!video) return () => {};
    // Where the seek went: a player that plays on while it seeks has moved past it once
    // "seeked" comes, and a drawing right there is still reached by playing.
    let target = video.currentTime;
    // The player bringing in the other source (the fast-seek copy or the original) at the same
    // time is neither a seek nor play: a hold goes on, and a drawing ahead is still reached.
    // A seek to the held frame is the hold's own, however the element orders the events of a
    // seek it was still making when the hold began (the first seek's "seeked", then "seeking"
    // and "seeked" of the hold's).
    const toHeld = () => {
      const held = this.shown.held;
      return held !== null && Math.abs(video.currentTime - held.at) <= 0.001;
    };
    const onSeeking = () => {
      if (this.player.switching) return;
      target = video.currentTime;
      if (!this.ownSeek && !toHeld()) this.end(false);
    };
    const onSeeked = () => {
      if (this.player.switching) return;
      if (this.ownSeek || this.shown.held) {
        this.ownSeek = false;
        this.last = this.shown.held?.at ?? video.currentTime;
        this.settle(video);
        return;
      }
      // A drawing exactly where the player was moved to shows when play starts there.
      this.last = Math.min(target, video.currentTime) - 0.001;
      this.refreshLive(video.currentTime);
    };
    const onPlay = () => {
      if (this.player.switching) return;
      if (this.ownPlay) {
        this.ownPlay = false;
        return;
      }
      // The user plays on during a hold.
      if (this.shown.held) this.end(false);
    };
    // A pause asked for while the player still seeks or decodes ahead may land a few frames on.
    const onPause = () => this.settle(video);
    video.addEventListener("seeking", onSeeking);
    video.addEventListener("seeked", onSeeked);
    video.addEventListener("play", onPlay);
    video.addEventListener("pause", onPause);
    const stopFrames = this.player.onFrame((v) => this.onFrame(v));
    return () => {
      video.removeEventListener("seeking", onSeeking);
      video.removeEventListener("seeked", onSeeked);
      video.removeEventListener("play", onPlay);
      video.removeEventListener("pause", onPause);
      stopFrames();
      this.end(false);
    };
  }

  // The clip that plays now (null: none) and its drawings.
  setClip(clip: PlayingClip | null, drawings: readonly Drawing[]): void {
    const same =
      clip?.id === this.clip?.id &&
      clip?.start === this.clip?.start &&
      clip?.end === this.clip?.end;
    this.clip = clip;
    this.drawings = drawings;
    if (!same) {
      this.end(false);
      const video = this.player.video;
      this.last = video ? firstReach(clip, video.currentTime) : null;
    }
    this.refreshLive(this.player.time());
  }

  private refreshLive(time: number): void {
    const live = this.clip ? liveDrawings(this.drawings, this.clip, time) : [];
    this.show({ held: this.shown.held, live });
  }

  private onFrame(video: HTMLVideoElement): void {
    if (this.player.switching) return;
    const now = video.currentTime;
    const clip = this.clip;
    if (clip && this.last !== null && !this.shown.held) {
      const drawing = reached(this.drawings, clip, this.last, now);
      if (drawing) {
        this.hold(video, drawing);
        return;
      }
    }
    this.last = now;
    this.refreshLive(now);
  }

  private hold(video: HTMLVideoElement, drawing: Drawing): void {
    video.pause();
    this.settled = false;
    // While a seek is still under way the element reports where it goes, not the frame shown:
    // the frame is asked for again.
    if (video.seeking || Math.abs(video.currentTime - drawing.at) > 0.001) {
      this.ownSeek = true;
      video.currentTime = drawing.at;
    }
    this.last = drawing.at;
    this.show({
      held: drawing,
      live: this.clip ? liveDrawings(this.drawings, this.clip, drawing.at) : [],
    });
    this.holdEnds = performance.now() + drawing.hold * 1000;
    const tick = () =>
      this.player.showHold(Math.max(0, Math.round((this.holdEnds - performance.now()) / 100) / 10));
    tick();
    this.countdown = setInterval(tick, 100);
    this.holdTimer = setTimeout(() => this.end(true), drawing.hold * 1000);
  }

  // Puts a held picture that ended up off the drawing's frame back on it, once per hold.
  private settle(video: HTMLVideoElement): void {
    const held = this.shown.held;
    if (!held || this.settled || this.ownSeek || this.player.switching) return;
    if (Math.abs(video.currentTime - held.at) <= 0.001) return;
    this.settled = true;
    this.ownSeek = true;
    video.currentTime = held.at;
  }

  // Ends a hold without playing on (the user draws on the held picture).
  stop(): void {
    this.end(false);
  }

  // Ends a hold; `playOn` when it ran its time.
  private end(playOn: boolean): void {
    if (this.holdTimer !== null) clearTimeout(this.holdTimer);
    if (this.countdown !== null) clearInterval(this.countdown);
    this.holdTimer = null;
    this.countdown = null;
    if (!this.shown.held) return;
    this.player.showHold(null);
    this.show({ held: null, live: this.shown.live });
    const video = this.player.video;
    if (playOn && video) {
      this.ownPlay = true;
      video.play().catch(() => {
        this.ownPlay = false;
      });
    }
  }
}
