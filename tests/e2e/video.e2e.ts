// The page's <video> plays a local file through the stream server, as the analysis page does.
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect, OUTPUT_DIR, test } from "./fixtures";
import { makeVideo, probeDuration } from "./seed";

// A 40-second H.264/AAC MP4 of about 20 MB, so the player cannot take it in one read and
// must come back with ranges when it seeks. Its index sits at the end, as ffmpeg writes it.
function makeLargeVideo(dir: string, name: string): { path: string; duration: number } {
  const path = makeVideo(dir, name, { seconds: 40, size: "640x360", bitrate: "4M" });
  return { path, duration: probeDuration(path) };
}

test("a video chosen by path plays, reports its duration and seeks", async ({
  page,
  devserver,
}) => {
  const video = makeLargeVideo(devserver.tmpDir, "Maç 1 &%+#.mp4");
  const duration = await page.evaluate(async (path) => {
    const call = window.__TIVRA_IPC__;
    if (!call) throw new Error("no call function");
    const url = (await call("get_video_stream_url", { path })) as string;
    const player = document.createElement("video");
    player.id = "player";
    player.muted = true;
    player.style.cssText = "position:fixed;right:16px;bottom:16px;width:480px";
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
