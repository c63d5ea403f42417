// The desktop window's web view plays a local video through the stream server and seeks in
// it, driven by a page script (probes/video.js) given the video's path.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import {
  launchApp,
  makeVideo,
  OUTPUT_DIR,
  probeReports as reports,
  screenshot,
  tempFolder,
  waitFor,
  writeProbe,
} from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

test("the desktop web view plays and seeks a video by its stream URL", async () => {
  // The probe is written at test time with the path of a video made for this run.
  const dir = tempFolder("video");
  const videoPath = join(dir, "Maç 1 &%+#.mp4");
  makeVideo(videoPath, { seconds: 12, keyframes: 25 });
  const probe = writeProbe(dir, "video", { videoPath, seekTo: 9 });

  app = await launchApp({ probeScript: probe });
  try {
    await playsAndSeeks();
  } finally {
    // What the page reported, for looking into a failed run as well.
    writeFileSync(join(OUTPUT_DIR, "shell-video.log"), app.output());
  }
});

async function playsAndSeeks() {
  const duration = await waitFor("loadedmetadata", () => {
    const out = app.output();
    assert.deepEqual(reports(out, "error"), [], out);
    return reports(out, "loadedmetadata")[0];
  });
  assert.ok(Math.abs(Number(duration) - 12) < 0.1, `duration ${duration}`);

  // Time advances, the seek lands near 9 s, and playback goes on from there.
  await waitFor("time advancing after the seek", () =>
    reports(app.output(), "time").some((t) => Number(t) > 9.5),
  );
  const seeked = reports(app.output(), "seeked").map(Number);
  assert.ok(
    seeked.some((t) => Math.abs(t - 9) < 0.5),
    `seeked at ${seeked}`,
  );
  screenshot("shell-video.png");
  assert.match(app.output(), /📹 Serving bytes 0-/);
}
