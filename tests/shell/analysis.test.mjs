// The analysis page in the desktop window: the video plays, and clips are tagged with real
// key presses (Space, S, E, Ctrl+S) sent to the window.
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

async function key(name) {
  x("xdotool", "key", "--clearmodifiers", name);
  await sleep(100);
}

test("clips are tagged in the desktop window with the keyboard while the video plays", async () => {
  app = await launchWithVideo("analysis", { video: { keyframes: 25 } });
  await waitFor("the stored clip's card", () => reports("clips").length > 0);

  // Focus on the page (the title in the top bar), then the keys.
  focusPage(app);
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
