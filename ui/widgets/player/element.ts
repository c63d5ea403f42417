// What every page does with its <video> element the same way.

// Ends the player's reading of the stream: pause, drop the source, load again (a player that
// keeps its source keeps its connection to the stream server).
export function stopPlayer(video: Pick<HTMLVideoElement, "pause" | "removeAttribute" | "load">) {
  video.pause();
  video.removeAttribute("src");
  video.load();
}

// The player's duration in seconds: 0 until it has read the video's metadata, and 0 for a
// length it cannot tell (NaN, or the infinity of a live stream).
export function durationOf(video: { duration: number } | null | undefined): number {
  const duration = video?.duration ?? 0;
  return Number.isFinite(duration) && duration > 0 ? duration : 0;
}
