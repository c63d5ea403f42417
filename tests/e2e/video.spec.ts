// The page's <video> plays a local file through the stream server, as the analysis page does.
import { execFileSync } from "node:child_process";
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect, OUTPUT_DIR, test } from "./fixtures";

// A 40-second H.264/AAC MP4 of about 20 MB, so the player cannot take it in one read and
// must come back with ranges when it seeks. Its index sits at the end, as ffmpeg writes it.
function makeVideo(dir: string, name: string): { path: string; duration: number } {
  const path = join(dir, name);
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=40"],
    ...["-f", "lavfi", "-i", "sine=frequency=440:duration=40"],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-b:v", "4M", "-g", "50", "-pix_fmt", "yuv420p"],
    ...["-c:a", "aac", "-shortest", path],
  ]);
  const duration = Number(
    execFileSync("ffprobe", [
      ...["-v", "error", "-show_entries", "format=duration"],
      ...["-of", "default=noprint_wrappers=1:nokey=1", path],
    ]).toString(),
  );
  return { path, duration };
}

test("a video chosen by path plays, reports its duration and seeks", async ({
  page,
  devserver,
}) => {
  const video = makeVideo(devserver.tmpDir, "Maç 1 &%+#.mp4");
  const duration = await page.evaluate(async (path) => {
    const call = window.__TIVRA_IPC__;
    if (!call) throw new Error("no call function");
    const url = (await call("get_video_stream_url", { path })) as string;
    const player = document.createElement("video");
    player.id = "player";
    player.muted = true;
    document.body.append(player);
    const loaded = new Promise<number>((resolve, reject) => {
      player.addEventListener("loadedmetadata", () => resolve(player.duration));
      player.addEventListener("error", () => reject(new Error(`error ${player.error?.code}`)));
    });
    player.src = url;
    return loaded;
  }, video.path);
  expect(duration).toBeCloseTo(video.duration, 1);

  const currentTime = () => page.$eval("#player", (v: HTMLVideoElement) => v.currentTime);
  await page.$eval("#player", (v: HTMLVideoElement) => v.play());
  await expect.poll(currentTime).toBeGreaterThan(0.5);

  // Far past what the player has fetched: it asks for a new range and plays on from there.
  await page.$eval("#player", async (v: HTMLVideoElement) => {
    const seeked = new Promise((resolve) => v.addEventListener("seeked", resolve, { once: true }));
    v.currentTime = 35;
    await seeked;
  });
  await expect.poll(currentTime).toBeGreaterThan(35.5);
  expect(await page.$eval("#player", (v: HTMLVideoElement) => v.error)).toBeNull();

  // The seek reached the server as a range that starts about 35/40 into the file.
  const size = statSync(video.path).size;
  const seekStarts = () =>
    [...devserver.log.matchAll(/📹 Serving bytes (\d+)-/g)]
      .map((m) => Number(m[1]) / size)
      .filter((at) => at > 0.75 && at < 0.95);
  await expect.poll(() => seekStarts().length).toBeGreaterThan(0);
  mkdirSync(OUTPUT_DIR, { recursive: true });
  await page.screenshot({ path: join(OUTPUT_DIR, "video-chromium.png") });
  writeFileSync(join(OUTPUT_DIR, "video-devserver.log"), devserver.log);
});
