// The real desktop window under Xvfb: title and size, minimum size, the embedded page
// talking to the core, and a screenshot.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { geometry, launchApp, screenshot, sleep, TITLE, waitFor, x } from "./app.mjs";

let app;

before(async () => {
  app = await launchApp();
});

after(async () => {
  await app?.stop();
});

test("the window opens centred at 1280x800 with the product title", () => {
  const g = geometry(app.windowId);
  assert.equal(g.width, 1280);
  assert.equal(g.height, 800);
  assert.equal(g.x, (1920 - 1280) / 2);
  assert.equal(g.y, (1080 - 800) / 2);
  assert.equal(x("xdotool", "getwindowname", app.windowId), TITLE);
});

test("the embedded page loads and calls the core through the bridge", async () => {
  await waitFor("the setup line", () => app.output().includes("✅ Setup tamamlandı"));
  await waitFor("the page's first call", () => app.output().includes("🔍 Checking file exists: /"));
  await sleep(500);
  screenshot("shell-start.png");
});

test("the window refuses to shrink below 1024x768", async () => {
  x("xdotool", "windowsize", app.windowId, "800", "600");
  await sleep(500);
  const g = geometry(app.windowId);
  assert.ok(g.width >= 1024, `width ${g.width}`);
  assert.ok(g.height >= 768, `height ${g.height}`);
});
