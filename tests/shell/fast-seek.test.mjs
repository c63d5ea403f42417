// Fast-seek copies in the desktop window (WebKit): the analysis page's player moves to the
// video's copy, and a seek in it (and a step one frame back) shows the frame of the time sought.
// Each frame of the video is one flat grey whose level tells the frame's number; the test reads
// it from the screen.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import {
  geometry,
  launchApp,
  OUTPUT_DIR,
  probeDone,
  screenshot,
  tempFolder,
  waitFor,
  writeProbe,
  x,
} from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

const RATE = 25;
// Frame n is grey level (n × 8) mod 256 of the video's luma (0 to 255), shown as RGB grey
// (luma − 16) × 255 / 219; the times are chosen where neighbouring frames differ by ~9 greys.
const greyOf = (frame) => {
  const luma = (frame * 8) % 256;
  return Math.min(255, Math.max(0, ((luma - 16) * 255) / 219));
};
const frameAt = (t) => Math.floor(t * RATE + 1e-6);

function makeCountingVideo(path) {
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y", "-f", "lavfi"],
    ...["-i", `nullsrc=s=64x36:r=${RATE}:d=10,geq=lum='mod(N*8,256)':cb=128:cr=128`],
    // Larger than a copy (576 lines), one key frame in ten seconds.
    ...["-vf", "scale=1024:576:flags=neighbor", "-c:v", "libx264", "-preset", "ultrafast"],
    ...["-g", "250", "-pix_fmt", "yuv420p", path],
  ]);
}

test("a seek in the fast-seek copy, and a step one frame back, show the frame of the time", async () => {
  const dir = tempFolder("fast-seek");
  const videoPath = join(dir, "derby hd.mp4");
  makeCountingVideo(videoPath);
  const times = [0.5, 4.81, 2.37, 7.05, 3.3, 8.6, 9.5];
  app = await launchApp({
    probeScript: writeProbe(dir, "fast-seek", { videoPath, times, markers: dir }),
  });
  try {
    // The grey in the middle of the picture on the screen.
    const greyOnScreen = (report) => {
      const window = geometry(app.windowId);
      const file = screenshot("shell-fast-seek.png");
      const crop = `9x9+${window.x + report.x - 4}+${window.y + report.y - 4}`;
      return Number(
        x(
          "convert",
          file,
          "-crop",
          crop,
          "-colorspace",
          "Gray",
          "-format",
          "%[fx:mean*255]",
          "info:",
        ),
      );
    };
    // The last is one frame back from the last time.
    const expected = [...times.map(frameAt), frameAt(times.at(-1)) - 1];
    for (const [i, frame] of expected.entries()) {
      const report = JSON.parse(await waitFor(`seek ${i}`, () => app.reports("frame")[i], 180_000));
      assert.ok(Math.abs(report.time - frame / RATE) < 1 / RATE, `seek ${i}: at ${report.time}`);
      // The screen shows the new frame a moment after the player has it; the paused player
      // then keeps it, so a wrong frame never turns into the right one.
      const greys = [];
      await waitFor(
        `frame ${frame} on the screen`,
        () => {
          greys.push(greyOnScreen(report));
          return Math.abs(greys.at(-1) - greyOf(frame)) < 4.5;
        },
        15_000,
      ).catch(() => {
        assert.fail(
          `seek ${i} to ${report.time}: greys ${greys.join(", ")} on the screen; frame ${frame} is ${greyOf(frame)}, frames ${frame - 1} and ${frame + 1} ${greyOf(frame - 1)} and ${greyOf(frame + 1)}`,
        );
      });
      writeFileSync(join(dir, `seen-${i}`), "");
    }
    await probeDone(app, "the seeks");
  } finally {
    writeFileSync(join(OUTPUT_DIR, "shell-fast-seek.log"), app.output());
  }
});
