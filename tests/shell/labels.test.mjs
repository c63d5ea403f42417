// The label keys in the desktop window: a clip type's key tags a clip, a label's key labels it,
// and another label of the same group takes its place.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { focusPage, launchWithVideo, OUTPUT_DIR, screenshot, sleep, waitFor, x } from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

const reports = (event) => app.reports(event);
const playerTime = () => Number(reports("time").at(-1) ?? 0);

test("two key presses type and label a clip in the desktop window", async () => {
  app = await launchWithVideo("labels", { video: { keyframes: 25 } });

  // Focus on the page (the title in the top bar), play, then the clip type's key.
  focusPage(app);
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
