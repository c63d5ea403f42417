// The code keys in the desktop window: one key press while the video plays tags a clip around
// the play head; a start / stop clip still running when the window closes is stored.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, test } from "node:test";
import {
  closeWindow,
  focusPage,
  launchWithVideo,
  OUTPUT_DIR,
  screenshot,
  sleep,
  waitFor,
  x,
} from "./app.mjs";

let app;

afterEach(async () => {
  await app?.stop();
});

const reports = (event) => app.reports(event);
const playerTime = () => Number(reports("time").at(-1) ?? 0);

test("one key press tags a clip in the desktop window while the video plays", async () => {
  app = await launchWithVideo("codes", { video: { keyframes: 25 } });

  // Focus on the page (the title in the top bar), play, then the clip type's key.
  focusPage(app);
  x("xdotool", "key", "--clearmodifiers", "space");
  await waitFor("the video playing", () => playerTime() > 4);
  const pressed = reports("press").length;
  x("xdotool", "key", "--clearmodifiers", "a");
  const at = Number(await waitFor("the key press", () => reports("press")[pressed]));

  const rows = await waitFor("the stored clip", () => {
    const stored = JSON.parse(reports("clips").at(-1) ?? "[]");
    return stored.length > 0 ? stored : null;
  });
  assert.equal(rows.length, 1, JSON.stringify(rows));
  const [clip] = rows;
  assert.equal(clip.clip_type_id, 1);
  assert.equal(clip.note, "");
  assert.ok(Math.abs(clip.start - (at - 2)) < 0.1, `${JSON.stringify(clip)} at ${at}`);
  assert.ok(Math.abs(clip.end - (at + 3)) < 0.1, `${JSON.stringify(clip)} at ${at}`);
  const after = playerTime();
  await waitFor("the video playing on", () => playerTime() > after + 0.5);
  await sleep(300);
  screenshot("shell-codes.png");
  writeFileSync(join(OUTPUT_DIR, "shell-codes.log"), app.output());
});

test("a start / stop clip still running when the window closes is stored at the play head", async () => {
  app = await launchWithVideo("codes", { video: { keyframes: 25 } });
  focusPage(app);
  x("xdotool", "key", "--clearmodifiers", "space");
  await waitFor("the video playing", () => playerTime() > 2);
  const pressed = reports("press").length;
  x("xdotool", "key", "--clearmodifiers", "q");
  const start = Number(await waitFor("the key press", () => reports("press")[pressed]));
  await waitFor("the video playing on", () => playerTime() > start + 2);

  const exited = new Promise((resolve) => app.child.once("exit", resolve));
  const asked = playerTime();
  closeWindow(app.windowId);
  assert.equal(await exited, 0);
  // The video plays on while the page stores the clip.
  const closed = playerTime();
  const database = join(app.env.XDG_CONFIG_HOME, "com.tivra.tivra-desk", "tivra-desk.db");
  const rows = x("sqlite3", database, "SELECT clip_type_id, start, end FROM clips");
  const [type, from, to] = rows.split("|").map(Number);
  assert.equal(type, 2, rows);
  assert.ok(Math.abs(from - start) < 0.1, `${rows} pressed at ${start}`);
  // The play head when the window was asked to close. The times heard come with "timeupdate",
  // every quarter of a second or so: the page reads the play head itself, up to one of those
  // later than the last time heard.
  assert.ok(to >= asked && to <= closed + 0.3, `${rows} asked at ${asked}, closed at ${closed}`);
});
