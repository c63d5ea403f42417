// The desktop window's web view plays a local video through the stream server and seeks in
// it, driven by a page script (probes/video.js) given the video's path.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { launchApp, OUTPUT_DIR, screenshot, waitFor } from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

// A 12-second H.264/AAC MP4, made fresh for the run.
function makeVideo(path) {
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=12"],
    ...["-f", "lavfi", "-i", "sine=frequency=440:duration=12"],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p"],
    ...["-c:a", "aac", "-shortest", path],
  ]);
}

// The values the probe reported for one event, in order.
function reports(output, event) {
  return [...output.matchAll(new RegExp(`PROBE ${event} (\\S*)`, "g"))].map((m) => m[1]);
}

test("the desktop web view plays and seeks a video by its stream URL", async () => {
  // The probe is written at test time with the path of a video made for this run.
  const dir = execFileSync("mktemp", ["-d", "/tmp/tivra-video-XXXXXX"]).toString().trim();
  const videoPath = join(dir, "Maç 1 &%+#.mp4");
  makeVideo(videoPath);
  const probe = join(dir, "probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ videoPath, seekTo: 9 })};\n` +
      readFileSync(new URL("./probes/video.js", import.meta.url), "utf8"),
  );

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
