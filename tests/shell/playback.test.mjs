// The playback page in the desktop window: "Play All" over clips that alternate between two
// videos plays them through the web view's own media stack, loading a stream only when the
// video changes (driven by probes/playback.js).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { launchApp, OUTPUT_DIR, screenshot, waitFor } from "./app.mjs";

let app;

after(async () => {
  if (app) writeFileSync(join(OUTPUT_DIR, "shell-playback.log"), app.output());
  await app?.stop();
});

function makeVideo(path, source) {
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y", "-f", "lavfi", "-i", `${source}size=320x240:rate=25:duration=5`],
    ...["-f", "lavfi", "-i", "sine=frequency=440:duration=5"],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"],
    ...["-c:a", "aac", "-shortest", path],
  ]);
}

test("Play All in the desktop window runs across two videos and only seeks within one", async () => {
  const dir = execFileSync("mktemp", ["-d", "/tmp/tivra-playback-XXXXXX"]).toString().trim();
  const videoA = join(dir, "match a.mp4");
  const videoB = join(dir, "match b.mp4");
  makeVideo(videoA, "testsrc2=");
  makeVideo(videoB, "color=c=blue:");
  const probe = join(dir, "probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ videoA, videoB })};\n` +
      readFileSync(new URL("./probes/playback.js", import.meta.url), "utf8"),
  );

  app = await launchApp({ probeScript: probe });
  const lines = () => [...app.output().matchAll(/PROBE (.*)$/gm)].map((m) => m[1]);
  const done = await waitFor(
    "the end of the queue",
    () => {
      const failed = lines().find((l) => l.startsWith("failed") || l.startsWith("error"));
      assert.equal(failed, undefined, app.output());
      return lines().find((l) => l.startsWith("done"));
    },
    60_000,
  );
  screenshot("shell-playback.png");
  assert.deepEqual(
    lines().filter((l) => l.startsWith("load") || l.startsWith("seek")),
    ["load A", "seek A 0.5", "load B", "seek B 1", "seek B 2.2", "load A", "seek A 3"],
  );
  assert.match(done, /Match A \/ Attack \/ 0:03\.00 - 0:03\.75/);
  const end = done.split(" ").at(-1);
  assert.ok(Number(end) >= 3.75 && Number(end) < 4.5, `paused at ${end}`);
});
