// The transport's state on one page: speed, loop, the shortcuts panel, the video's frame rate;
// and its actions, which read the player at the moment they run.
import { type RefObject, useLayoutEffect, useMemo, useRef, useState } from "react";
import { DEFAULT_FRAME_RATE } from "./frames";
import { applySpeed, runTransport } from "./transport";
import type { TransportAction } from "./transportKeys";

export interface TransportOptions {
  // The loaded video's frame rate, when known.
  frameRate: number | null;
  // The page's own seek (a seek may end the clip that plays, move the play head, …).
  seek(seconds: number): void;
  // The page's own play/pause, when it has one.
  togglePlay?(): void;
}

export interface Transport {
  videoRef: RefObject<HTMLVideoElement | null>;
  speed: number;
  loop: boolean;
  shortcutsOpen: boolean;
  frameRate: number;
  setSpeed(speed: number): void;
  setLoop(loop: boolean): void;
  setShortcutsOpen(open: boolean): void;
  run(action: TransportAction): void;
}

export function useTransport(
  videoRef: RefObject<HTMLVideoElement | null>,
  options: TransportOptions,
): Transport {
  const [speed, setSpeedState] = useState(1);
  const [loop, setLoop] = useState(false);
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const frameRate =
    options.frameRate && options.frameRate > 0 ? options.frameRate : DEFAULT_FRAME_RATE;

  // What the actions read when they run.
  const now = useRef({ speed, options, frameRate });
  useLayoutEffect(() => {
    now.current = { speed, options, frameRate };
  });

  return useMemo(() => {
    const setSpeed = (next: number) => {
      now.current.speed = next;
      setSpeedState(next);
      const video = videoRef.current;
      if (video) applySpeed(video, next);
    };
    return {
      videoRef,
      speed,
      loop,
      shortcutsOpen,
      frameRate,
      setSpeed,
      setLoop,
      setShortcutsOpen,
      run(action: TransportAction) {
        runTransport(action, {
          video: () => videoRef.current,
          frameRate: () => now.current.frameRate,
          seek: (seconds) => now.current.options.seek(seconds),
          togglePlay: now.current.options.togglePlay
            ? () => now.current.options.togglePlay?.()
            : undefined,
          speed: () => now.current.speed,
          setSpeed,
          toggleLoop: () => setLoop((on) => !on),
          openShortcuts: () => setShortcutsOpen(true),
        });
      },
    };
  }, [videoRef, speed, loop, shortcutsOpen, frameRate]);
}
