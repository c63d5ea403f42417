// The loop of the analysis page: while it is on and both marks are set, the player goes back
// from the END mark to the START mark and plays on.
import { type RefObject, useEffect, useRef } from "react";
import { loopEntry, loopsBack, markedStretch } from "../../widgets/player/loop";

export function useMarkLoop(
  videoRef: RefObject<HTMLVideoElement | null>,
  on: boolean,
  start: number | null,
  end: number | null,
  seek: (seconds: number) => void,
): void {
  const seekRef = useRef(seek);
  seekRef.current = seek;
  useEffect(() => {
    const stretch = on ? markedStretch(start, end) : null;
    const video = videoRef.current;
    if (!stretch || !video) return;
    const entry = loopEntry(video.currentTime, stretch);
    if (entry !== null) seekRef.current(entry);
    // Looked at on every frame, so the jump back comes close to the END mark.
    let frame = requestAnimationFrame(function watch() {
      if (!video.paused && loopsBack(video.currentTime, stretch)) seekRef.current(stretch.start);
      frame = requestAnimationFrame(watch);
    });
    // An END mark at the very end of the video: the player stops there and plays again.
    const onEnded = () => {
      seekRef.current(stretch.start);
      video.play().catch(() => {});
    };
    video.addEventListener("ended", onEnded);
    return () => {
      cancelAnimationFrame(frame);
      video.removeEventListener("ended", onEnded);
    };
  }, [videoRef, on, start, end]);
}
