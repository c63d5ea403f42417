// Test videos made at test time: H.264/AAC MP4 from ffmpeg's test pattern and a sine tone.
import { execFileSync } from "node:child_process";
import { join } from "node:path";

export interface VideoOptions {
  seconds?: number;
  // width x height
  size?: string;
  rate?: number;
  // Video bit rate such as "4M"; the encoder's own choice when absent.
  bitrate?: string;
}

// Writes the video into `dir` and returns its path.
export function makeVideo(
  dir: string,
  name = "match.mp4",
  { seconds = 3, size = "320x240", rate = 25, bitrate }: VideoOptions = {},
): string {
  const path = join(dir, name);
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y"],
    ...["-f", "lavfi", "-i", `testsrc2=size=${size}:rate=${rate}:duration=${seconds}`],
    ...["-f", "lavfi", "-i", `sine=frequency=440:duration=${seconds}`],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"],
    ...(bitrate ? ["-b:v", bitrate, "-g", String(rate * 2)] : []),
    ...["-c:a", "aac", "-shortest", path],
  ]);
  return path;
}

// The container's duration in seconds, as ffprobe reads it.
export function probeDuration(path: string): number {
  return Number(
    execFileSync("ffprobe", [
      ...["-v", "error", "-show_entries", "format=duration"],
      ...["-of", "default=noprint_wrappers=1:nokey=1", path],
    ]).toString(),
  );
}
