// The player's transport in the desktop window (WebKit): real key presses change the speed
// with the pitch kept and step one frame of a 25 fps video at a time.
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

async function key(name) {
  x("xdotool", "key", "--clearmodifiers", name);
  await sleep(150);
}

// Presses the key and waits for the next seek to land; answers the player's time.
async function seekWith(name) {
  const before = reports("seeked").length;
  await key(name);
  return Number(await waitFor(`the seek of ${name}`, () => reports("seeked")[before]));
}

test("speed and frame steps with the keyboard in the desktop window", async () => {
  app = await launchWithVideo("transport", {
    fileName: "derby.mp4",
    video: { seconds: 12, keyframes: 25 },
  });
  try {
    focusPage(app);
    // The transport is the player's one set of controls: none of the web view's own on it.
    assert.equal(reports("controls")[0], "false");

    // Frame steps: one 25 fps frame (0.04 s) each way, from the paused video.
    assert.ok(Math.abs((await seekWith("Right")) - 5) < 0.01);
    // From exactly 5 s the step lands on the next frame's own time.
    const first = await seekWith("period");
    assert.ok(Math.abs(first - 5.04) < 0.002, `5 → ${first}`);
    const second = await seekWith("period");
    assert.ok(Math.abs(second - first - 0.04) < 0.002, `${first} → ${second}`);
    const back = await seekWith("comma");
    assert.ok(Math.abs(back - first) < 0.002, `${second} → ${back}`);
    assert.ok(Math.abs((await seekWith("shift+Left")) - (back - 1)) < 0.002);

    // L one step faster, J two steps slower: 1.5× then 0.75×, the pitch kept.
    await key("l");
    await key("j");
    await key("j");
    const rates = await waitFor("the speed at 0.75×", () => {
      const seen = reports("rate");
      return seen.at(-1) === "0.75 true" ? seen : null;
    });
    assert.ok(rates.includes("1.5 true"), rates.join(", "));
    assert.ok(rates.includes("1 true"), rates.join(", "));

    // It plays at that speed.
    await key("space");
    const from = Number(await waitFor("playing", () => reports("time").at(-1)));
    const started = Date.now();
    await sleep(2000);
    const advanced = Number(reports("time").at(-1)) - from;
    const wall = (Date.now() - started) / 1000;
    assert.ok(advanced > 0.3 && advanced < wall * 0.75 + 0.3, `${advanced} s in ${wall} s`);
    await key("k");
    screenshot("shell-transport.png");
  } finally {
    writeFileSync(join(OUTPUT_DIR, "shell-transport.log"), app.output());
  }
});
