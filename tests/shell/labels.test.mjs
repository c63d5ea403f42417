// The label keys in the desktop window: a clip type's key tags a clip, a label's key labels it,
// and another label of the same group takes its place.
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

const reports = (event) =>
  [...app.output().matchAll(new RegExp(`PROBE ${event} (.*)`, "g"))].map((m) => m[1]);
const playerTime = () => Number(reports("time").at(-1) ?? 0);

test("two key presses type and label a clip in the desktop window", async () => {
  const dir = execFileSync("mktemp", ["-d", "/tmp/tivra-labels-XXXXXX"]).toString().trim();
  const videoPath = join(dir, "final.mp4");
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=20"],
    ...["-f", "lavfi", "-i", "sine=frequency=440:duration=20"],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p"],
    ...["-c:a", "aac", "-shortest", videoPath],
  ]);
  const probe = join(dir, "probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ videoPath })};\n` +
      readFileSync(new URL("./probes/labels.js", import.meta.url), "utf8"),
  );
  app = await launchApp({ probeScript: probe });
  await waitFor("the page with its video", () => {
    assert.deepEqual(reports("failed"), [], app.output());
    return reports("ready")[0];
  });

  // Focus on the page (the title in the top bar), play, then the clip type's key.
  x("xdotool", "windowfocus", "--sync", app.windowId);
  x("xdotool", "mousemove", "--window", app.windowId, "700", "26", "click", "1");
  x("xdotool", "key", "--clearmodifiers", "space");
  await waitFor("the video playing", () => playerTime() > 4);
  const stored = (label) => {
    const rows = JSON.parse(reports("labels").at(-1) ?? "[]");
    return rows.length === 1 && rows[0].label_id === label ? rows : null;
  };
  x("xdotool", "key", "--clearmodifiers", "a");
  await waitFor("the clip", () => {
    const rows = JSON.parse(reports("labels").at(-1) ?? "[]");
    return rows.length === 1 ? rows : null;
  });
  x("xdotool", "key", "--clearmodifiers", "1");
  const [clip] = await waitFor("the clip labelled Left", () => stored("left"));
  assert.equal(clip.clip_type_id, 1);
  x("xdotool", "key", "--clearmodifiers", "2");
  await waitFor("Right in place of Left", () => stored("right"));
  await sleep(300);
  screenshot("shell-labels.png");
  writeFileSync(join(OUTPUT_DIR, "shell-labels.log"), app.output());
});
