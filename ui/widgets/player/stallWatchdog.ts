// Restarts a playback that does not advance. Rarely the desktop web view's media pipeline
// reports "playing" while the time stays where it is; pausing and playing again recovers it.

// The part of a video element the watchdog uses.
export interface WatchedVideo extends EventTarget {
  readonly currentTime: number;
  readonly paused: boolean;
  readonly ended: boolean;
  pause(): void;
  play(): Promise<void>;
}

export interface WatchdogOptions {
  // How long the time may stand still after "playing" before the playback is restarted.
  timeoutMs?: number;
  // Restarts tried per playback before giving up (a real stall of the file stays visible).
  maxRestarts?: number;
}

// Watches one video element; answers a function that stops watching.
export function attachStallWatchdog(
  video: WatchedVideo,
  { timeoutMs = 1000, maxRestarts = 3 }: WatchdogOptions = {},
): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let restarts = 0;
  let restarting = false;

  const clear = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  const arm = () => {
    clear();
    const from = video.currentTime;
    timer = setTimeout(() => {
      timer = undefined;
      if (video.paused || video.ended || video.currentTime !== from) return;
      if (restarts >= maxRestarts) return;
      restarts += 1;
      restarting = true;
      video.pause();
      video.play().catch(() => {});
      restarting = false;
    }, timeoutMs);
  };
  const onStop = () => {
    clear();
    // A pause of the user's own (not the watchdog's) starts a new playback's budget.
    if (!restarting) restarts = 0;
  };
  const onTime = () => {
    if (timer !== undefined) arm();
  };

  video.addEventListener("playing", arm);
  video.addEventListener("timeupdate", onTime);
  for (const type of ["pause", "ended", "emptied", "seeking"]) video.addEventListener(type, onStop);
  return () => {
    clear();
    video.removeEventListener("playing", arm);
    video.removeEventListener("timeupdate", onTime);
    for (const type of ["pause", "ended", "emptied", "seeking"]) {
      video.removeEventListener(type, onStop);
    }
  };
}
