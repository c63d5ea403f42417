// The video library's cards in the desktop window (WebKit) show the poster frame the core
// made and serves.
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

test("the library card shows the video's poster in the desktop window", async () => {
  const dir = execFileSync("mktemp", ["-d", "/tmp/tivra-posters-XXXXXX"]).toString().trim();
  const videoPath = join(dir, "derby.mp4");
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=6"],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", videoPath],
  ]);
  const probe = join(dir, "probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ videoPath })};\n` +
      readFileSync(new URL("./probes/posters.js", import.meta.url), "utf8"),
  );
  app = await launchApp({ probeScript: probe });
  try {
    const poster = await waitFor("the poster", () => {
      const out = app.output();
      assert.doesNotMatch(out, /PROBE failed/, out);
      return out.match(/PROBE poster (.*)/)?.[1];
    });
    assert.equal(poster, "320x180");
    screenshot("shell-posters.png");
  } finally {
    writeFileSync(join(OUTPUT_DIR, "shell-posters.log"), app.output());
  }
});
