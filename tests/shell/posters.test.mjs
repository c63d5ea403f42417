// The video library's cards in the desktop window (WebKit) show the poster frame the core
// made and serves.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import {
  launchApp,
  makeVideo,
  OUTPUT_DIR,
  screenshot,
  tempFolder,
  waitFor,
  writeProbe,
} from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

test("the library card shows the video's poster in the desktop window", async () => {
  const dir = tempFolder("posters");
  const videoPath = join(dir, "derby.mp4");
  makeVideo(videoPath, { seconds: 6, audio: false });
  const probe = writeProbe(dir, "posters", { videoPath });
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
