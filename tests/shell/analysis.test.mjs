// The analysis page in the desktop window: the video plays, and clips are tagged with real
// key presses (Space, S, E, Ctrl+S) sent to the window.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { launchApp, OUTPUT_DIR, screenshot, sleep, waitFor, x } from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

function makeVideo(path) {
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=20"],
    ...["-f", "lavfi", "-i", "sine=frequency=440:duration=20"],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p"],
    ...["-c:a", "aac", "-shortest", path],
  ]);
}

const reports = (event) =>
  [...app.output().matchAll(new RegExp(`PROBE ${event} (.*)`, "g"))].map((m) => m[1]);
const playerTime = () => Number(reports("time").at(-1) ?? 0);

async function key(name) {
  x("xdotool", "key", "--clearmodifiers", name);
  await sleep(100);
}

test("clips are tagged in the desktop window with the keyboard while the video plays", async () => {
  const dir = execFileSync("mktemp", ["-d", "/tmp/tivra-analysis-XXXXXX"]).toString().trim();
  const videoPath = join(dir, "final.mp4");
  makeVideo(videoPath);
  const probe = join(dir, "probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ videoPath })};\n` +
      readFileSync(new URL("./probes/analysis.js", import.meta.url), "utf8"),
  );
  app = await launchApp({ probeScript: probe });
  await waitFor("the page with its video", () => {
    assert.deepEqual(reports("failed"), [], app.output());
    return reports("ready")[0];
  });
  await waitFor("the stored clip's card", () => reports("clips").length > 0);

  // Focus on the page (the title in the top bar), then the keys.
  x("xdotool", "windowfocus", "--sync", app.windowId);
  x("xdotool", "mousemove", "--window", app.windowId, "700", "26", "click", "1");
  await key("space");
  await waitFor("the video playing", () => playerTime() > 1);
  const before = playerTime();
  await key("s");
  await waitFor("the video playing on", () => playerTime() > before + 1.5);
  await key("e");
  await key("ctrl+s");

  const clips = await waitFor("the new clip", () => {
    const rows = JSON.parse(reports("clips").at(-1));
    return rows.length === 2 ? rows : null;
  });
  const [tagged, stored] = clips;
  assert.deepEqual(stored, { clip_type_id: 2, start: 7, end: 9.5 });
  assert.equal(tagged.clip_type_id, 1);
  assert.ok(tagged.start >= before - 0.5 && tagged.end > tagged.start + 1, JSON.stringify(tagged));
  // Space pauses again.
  await key("space");
  await waitFor("the video paused", () => reports("paused").length > 0);
  await sleep(300);
  screenshot("shell-analysis.png");
  writeFileSync(join(OUTPUT_DIR, "shell-analysis.log"), app.output());
});
