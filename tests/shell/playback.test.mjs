// The playback page in the desktop window: "Play All" over clips that alternate between two
// videos plays them through the web view's own media stack, loading a stream only when the
// video changes (driven by probes/playback.js).
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import {
  launchApp,
  makeVideo,
  OUTPUT_DIR,
  probeDone,
  screenshot,
  tempFolder,
  writeProbe,
} from "./app.mjs";

let app;

after(async () => {
  if (app) writeFileSync(join(OUTPUT_DIR, "shell-playback.log"), app.output());
  await app?.stop();
});

test("Play All in the desktop window runs across two videos and only seeks within one", async () => {
  const dir = tempFolder("playback");
  const videoA = join(dir, "match a.mp4");
  const videoB = join(dir, "match b.mp4");
  makeVideo(videoA, { seconds: 5, size: "320x240" });
  makeVideo(videoB, { seconds: 5, size: "320x240", source: "color=c=blue" });
  const probe = writeProbe(dir, "playback", { videoA, videoB });

  app = await launchApp({ probeScript: probe });
  const lines = () => [...app.output().matchAll(/PROBE (.*)$/gm)].map((m) => m[1]);
  const done = await probeDone(app, "the end of the queue");
  screenshot("shell-playback.png");
  assert.deepEqual(
    lines().filter((l) => l.startsWith("load") || l.startsWith("seek")),
    ["load A", "seek A 0.5", "load B", "seek B 1", "seek B 2.2", "load A", "seek A 3"],
  );
  assert.match(done, /Match A \/ Attack \/ 0:03\.00 - 0:03\.75/);
  const end = done.split(" ").at(-1);
  assert.ok(Number(end) >= 3.75 && Number(end) < 4.5, `paused at ${end}`);
});
