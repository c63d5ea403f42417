// A competition for the export tests, and what they look at besides the page.
import { execFileSync } from "node:child_process";
import type { Devserver } from "./fixtures";
import { PROJECT } from "./playbackProject";
import {
  addClip,
  addClipTypes,
  addProject,
  addVideos,
  createTables,
  link,
  makeVideo,
} from "./seed";

// A competition with one long clip, so the export takes long enough to watch and to stop.
export async function seedLongClip(devserver: Devserver, seconds: number): Promise<string> {
  const path = makeVideo(devserver.tmpDir, "long match.mp4", { seconds, size: "640x360" });
  const db = await createTables(devserver);
  await addProject(db, { id: PROJECT, name: "League" });
  await addVideos(db, [{ id: "L", name: "Long match", path }]);
  await link(db, PROJECT, "L");
  await addClipTypes(db, [{ id: 1, name: "Attack", sort_order: 1 }]);
  await addClip(db, {
    id: "l1",
    video_id: "L",
    clip_type_id: 1,
    start: 0,
    end: seconds,
    note: "Long",
  });
  return path;
}

// The FFmpeg processes the devserver has running.
export function ffmpegChildren(devserver: Devserver): string[] {
  let listing = "";
  try {
    listing = execFileSync("ps", ["-o", "pid=,comm=", "--ppid", String(devserver.process.pid)], {
      encoding: "utf8",
    });
  } catch {
    // ps answers 1 when the devserver has no child at all.
  }
  return listing.split("\n").filter((line) => line.includes("ffmpeg"));
}
