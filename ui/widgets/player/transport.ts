// The transport's work on a <video>: speed with the pitch kept, frame steps, jumps, and the
// key actions, the same on every page with a player.

import { durationOf } from "./element";
import { fasterSpeed, frameStepTime, jumpTime, slowerSpeed } from "./frames";
import type { TransportAction } from "./transportKeys";

// The speed also becomes the player's default, which a new source starts with, so it stays
// when the next clip (or another video) plays. The sound keeps its pitch.
export function applySpeed(video: HTMLVideoElement, speed: number): void {
  const pitch = video as HTMLVideoElement & {
    preservesPitch?: boolean;
    webkitPreservesPitch?: boolean;
  };
  pitch.preservesPitch = true;
  if ("webkitPreservesPitch" in pitch) pitch.webkitPreservesPitch = true;
  if (video.defaultPlaybackRate !== speed) video.defaultPlaybackRate = speed;
  if (video.playbackRate !== speed) video.playbackRate = speed;
}

export interface TransportHost {
  video(): HTMLVideoElement | null;
  frameRate(): number;
  // Moves the player to a time the way the page's own seeks do.
  seek(seconds: number): void;
  // The page's play/pause; by default the player's own.
  togglePlay?(): void;
  speed(): number;
  setSpeed(speed: number): void;
  toggleLoop(): void;
  openShortcuts(): void;
}

export function runTransport(action: TransportAction, host: TransportHost): void {
  const video = host.video();
  switch (action) {
    case "slower":
      host.setSpeed(slowerSpeed(host.speed()));
      return;
    case "faster":
      host.setSpeed(fasterSpeed(host.speed()));
      return;
    case "loop":
      host.toggleLoop();
      return;
    case "shortcuts":
      host.openShortcuts();
      return;
  }
  if (!video) return;
  const duration = durationOf(video);
  switch (action) {
    case "toggle-play":
      if (host.togglePlay) host.togglePlay();
      else if (video.paused) video.play().catch(() => {});
      else video.pause();
      return;
    case "pause":
      video.pause();
      return;
    case "frame-back":
    case "frame-forward":
      video.pause();
      host.seek(
        frameStepTime(
          video.currentTime,
          host.frameRate(),
          action === "frame-back" ? -1 : 1,
          duration,
        ),
      );
      return;
    case "step-back":
      host.seek(jumpTime(video.currentTime, -5, duration));
      return;
    case "step-forward":
      host.seek(jumpTime(video.currentTime, 5, duration));
      return;
    case "step-back-1":
      host.seek(jumpTime(video.currentTime, -1, duration));
      return;
    case "step-forward-1":
      host.seek(jumpTime(video.currentTime, 1, duration));
      return;
  }
}
