// A long clip list in the desktop window: only the cards near the view are drawn, the page
// scrolls to the last card and that clip plays (driven by probes/playback-long.js).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { launchApp, OUTPUT_DIR, screenshot, waitFor } from "./app.mjs";

let app;

after(async () => {
  if (app) writeFileSync(join(OUTPUT_DIR, "shell-playback-long.log"), app.output());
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

test("the last card of a long list in the desktop window is drawn once scrolled to and plays", async () => {
  const dir = execFileSync("mktemp", ["-d", "/tmp/tivra-playback-long-XXXXXX"]).toString().trim();
  const videoA = join(dir, "match a.mp4");
  makeVideo(videoA, "testsrc2=");
  const probe = join(dir, "probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ videoA })};\n` +
      readFileSync(new URL("./probes/playback-long.js", import.meta.url), "utf8"),
  );

  app = await launchApp({ probeScript: probe });
  const lines = () => [...app.output().matchAll(/PROBE (.*)$/gm)].map((m) => m[1]);
  const done = await waitFor(
    "the last clip played",
    () => {
      const failed = lines().find((l) => l.startsWith("failed") || l.startsWith("error"));
      assert.equal(failed, undefined, app.output());
      return lines().find((l) => l.startsWith("done"));
    },
    60_000,
  );
  screenshot("shell-playback-long.png");
  const drawn = Number(
    lines()
      .find((l) => l.startsWith("drawn "))
      ?.split(" ")[1],
  );
  assert.ok(drawn > 0 && drawn < 40, `${drawn} cards drawn at first`);
  assert.match(lines().find((l) => l.startsWith("drawn at the end")) ?? "", /without the first$/);
  assert.match(done, /Match A \/ Attack \/ 0:04\.48 - 0:04\.98/);
});
