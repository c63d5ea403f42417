// Drawing in the desktop window (WebKit): a stroke drawn with real mouse events on the paused
// picture shows, is stored with its clip, and holds the picture when the clip plays.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import {
  focusPage,
  geometry,
  launchWithVideo,
  OUTPUT_DIR,
  screenshot,
  sleep,
  waitFor,
  x,
} from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

test("a pen stroke drawn with the mouse shows, is stored and holds the picture when the clip plays", async () => {
  app = await launchWithVideo("drawing", { fileName: "derby.mp4", video: { seconds: 8 } });
  try {
    focusPage(app);
    // Five seconds in, so playing the clip from its start reaches the drawing.
    x("xdotool", "key", "--clearmodifiers", "Right");
    await waitFor("the seek", () => app.reports("player").includes("seeked 5.00"));
    x("xdotool", "key", "--clearmodifiers", "d");
    const box = JSON.parse(await waitFor("the drawing bar", () => app.reports("canvas")[0]));
    const window = geometry(app.windowId);
    const at = (fx, fy) => [
      String(Math.round(window.x + box.x + box.w * fx)),
      String(Math.round(window.y + box.y + box.h * fy)),
    ];
    x("xdotool", "key", "--clearmodifiers", "p");
    await sleep(150);
    x("xdotool", "mousemove", ...at(0.2, 0.5), "mousedown", "1");
    for (let i = 1; i <= 10; i++) {
      x("xdotool", "mousemove", ...at(0.2 + 0.05 * i, 0.5 + 0.02 * i));
      await sleep(30);
    }
    x("xdotool", "mouseup", "1");
    await waitFor("the stroke painted", () => app.reports("shapes").at(-1) === "1");
    screenshot("shell-drawing.png");
    x("xdotool", "key", "--clearmodifiers", "Escape");
    const [stored] = JSON.parse(
      await waitFor("the drawing stored", () => app.reports("stored")[0]),
    );
    assert.deepEqual(stored, { clip_id: "c1", at_seconds: 5, hold_seconds: 3 });

    // Playing the clip: at the drawing's time the picture holds with the stroke for three
    // seconds.
    const play = JSON.parse(await waitFor("the card marked", () => app.reports("play")[0]));
    x(
      "xdotool",
      "mousemove",
      String(Math.round(window.x + play.x)),
      String(Math.round(window.y + play.y)),
      "click",
      "1",
    );
    await waitFor("the hold", () => app.reports("hold").some((h) => h.startsWith("true")), 20_000);
    const began = Date.now();
    assert.equal(app.reports("shapes").at(-1), "1");
    await waitFor(
      "the end of the hold",
      () => app.reports("hold").at(-1)?.startsWith("false"),
      10_000,
    );
    const held = (Date.now() - began) / 1000;
    // Timed from when the test saw the hold begin, which it learns a moment late.
    assert.ok(held > 1.5 && held < 4, `held ${held} s`);
    const [, time] = app
      .reports("hold")
      .find((h) => h.startsWith("true"))
      .split(" ");
    assert.ok(Math.abs(Number(time) - 5) < 0.2, `held at ${time}`);
  } finally {
    writeFileSync(join(OUTPUT_DIR, "shell-drawing.log"), app.output());
  }
});
