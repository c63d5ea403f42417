// A long clip list in the desktop window: only the cards near the view are drawn, the page
// scrolls to the last card and that clip plays (driven by probes/playback-long.js).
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
  if (app) writeFileSync(join(OUTPUT_DIR, "shell-playback-long.log"), app.output());
  await app?.stop();
});

test("the last card of a long list in the desktop window is drawn once scrolled to and plays", async () => {
  const dir = tempFolder("playback-long");
  const videoA = join(dir, "match a.mp4");
  makeVideo(videoA, { seconds: 5, size: "320x240" });
  const probe = writeProbe(dir, "playback-long", { videoA });

  app = await launchApp({ probeScript: probe });
  const done = await probeDone(app, "the last clip played");
  screenshot("shell-playback-long.png");
  const [first, atTheEnd] = app.reports("drawn");
  const drawn = Number(first);
  assert.ok(drawn > 0 && drawn < 40, `${drawn} cards drawn at first`);
  assert.match(atTheEnd ?? "", /without the first$/);
  assert.match(done, /Match A \/ Attack \/ 0:04\.48 - 0:04\.98/);
});
