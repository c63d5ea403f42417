// The page's player as the clip list, the keys and the timeline drive it: playing clips and
// lists, going to a clip's start, seeking, and the time reports that end a clip.
import { type RefObject, useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Clip } from "../../data/clips";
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
import type { TimeStore } from "./timeStore";

export interface Playback {
  // What the page draws: the clip that plays and the now-playing label.
  currentId: string | null;
  nowPlaying: string | null;
  playClip(clip: Clip): void;
  // False for an empty list.
  playList(list: readonly Clip[]): boolean;
  goToStart(clip: Clip): void;
  seek(seconds: number): void;
  togglePlay(): void;
  // The player's events.
  onTimeUpdate(): void;
  onEnded(): void;
}

export function usePlayback(
  videoRef: RefObject<HTMLVideoElement | null>,
  playHead: TimeStore,
): Playback {
  const state = useRef<PlayState<Clip>>(IDLE);
  const [view, setView] = useState<{ currentId: string | null; nowPlaying: string | null }>({
    currentId: null,
    nowPlaying: null,
  });

  const setState = useCallback((next: PlayState<Clip>) => {
    state.current = next;
    setView((old) => {
      const currentId = next.current?.id ?? null;
      return old.currentId === currentId && old.nowPlaying === next.nowPlaying
        ? old
        : { currentId, nowPlaying: next.nowPlaying };
    });
  }, []);

  // Carries out a step: the new state, then the player's orders in turn.
  const apply = useCallback(
    (step: Step<Clip> | null) => {
      if (!step) return;
      setState(step.state);
      const video = videoRef.current;
      const { pause, seekTo, play } = step.order;
      if (pause) video?.pause();
      if (seekTo !== undefined) {
        if (video) video.currentTime = seekTo;
        playHead.set(seekTo);
      }
      // A player that refuses to play changes nothing.
      if (play) video?.play().catch(() => {});
    },
    [videoRef, playHead, setState],
  );

  const seekTo = useCallback(
    (seconds: number) => {
      const video = videoRef.current;
      if (video) video.currentTime = seconds;
      playHead.set(seconds);
      setState(afterSeek(state.current));
    },
    [videoRef, playHead, setState],
  );

  const report = useCallback(
    (time: number) => {
      playHead.set(time);
      apply(timeReport(state.current, time));
    },
    [playHead, apply],
  );

  // Time reports come a few times a second; while a clip plays, its end is also looked for
  // on every frame, so the player stops close to it.
  useEffect(() => {
    if (view.currentId === null) return;
    let frame = requestAnimationFrame(function watch() {
      const video = videoRef.current;
      const current = state.current.current;
      if (video && current && !video.paused && video.currentTime >= current.end) {
        report(video.currentTime);
      }
      frame = requestAnimationFrame(watch);
    });
    return () => cancelAnimationFrame(frame);
  }, [view.currentId, videoRef, report]);

  return useMemo(
    () => ({
      ...view,
      playClip: (clip) => apply(playClip(state.current, clip)),
      playList(list) {
        const step = playList(state.current, list);
        apply(step);
        return step !== null;
      },
      goToStart: (clip) => apply(goToStart(state.current, clip)),
      seek: seekTo,
      togglePlay() {
        const video = videoRef.current;
        if (!video) return;
        if (video.paused) video.play().catch(() => {});
        else video.pause();
      },
      onTimeUpdate() {
        const video = videoRef.current;
        if (video) report(video.currentTime);
      },
      // A clip that reaches past the video's end ends with the video.
      onEnded() {
        const video = videoRef.current;
        if (video) playHead.set(video.currentTime);
        apply(timeReport(state.current, Number.POSITIVE_INFINITY));
      },
    }),
    [view, apply, seekTo, report, videoRef, playHead],
  );
}
