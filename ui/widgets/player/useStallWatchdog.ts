import { type RefObject, useEffect } from "react";
import { attachStallWatchdog } from "./stallWatchdog";

// Keeps the stall watchdog on the video element of `ref` while the component is mounted.
export function useStallWatchdog(ref: RefObject<HTMLVideoElement | null>): void {
  useEffect(() => {
    const video = ref.current;
    if (!video) return;
    return attachStallWatchdog(video);
  }, [ref]);
}
