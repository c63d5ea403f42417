// The real desktop window under Xvfb: title and size, minimum size, the projects page
// creating the database through the core, the video server on the port it was given, and a
// screenshot.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { geometry, launchApp, STREAM_PORT, TITLE, waitFor, waitForPaintedPage, x } from "./app.mjs";

let app;

before(async () => {
  app = await launchApp();
});

after(async () => {
  await app?.stop();
});

test("the window opens centred at 1280x800 with the product title", async () => {
  // The window exists before the X server has moved it to its place; a loaded machine shows it
  // at 0,0 for a moment, so wait (briefly) for the place it settles at.
  const centred = (g) => g.x === (1920 - 1280) / 2 && g.y === (1080 - 800) / 2;
  const placed = () => {
    const g = geometry(app.windowId);
    return centred(g) ? g : null;
  };
  const g = await waitFor("the window at its place", placed, 5000).catch(() =>
    geometry(app.windowId),
  );
  assert.equal(g.width, 1280);
  assert.equal(g.height, 800);
  assert.equal(g.x, (1920 - 1280) / 2);
  assert.equal(g.y, (1080 - 800) / 2);
  assert.equal(x("xdotool", "getwindowname", app.windowId), TITLE);
});

test("the projects page creates the seven tables through the real bridge", async () => {
  await waitFor("the setup line", () => app.output().includes("✅ Setup tamamlandı"));
  // On the port the tests gave it (TIVRA_STREAM_PORT), not the fixed 48765 a running Tivra holds.
  await waitFor("the video server", () =>
    app.output().includes(`✅ Video server başarıyla başlatıldı: 127.0.0.1:${STREAM_PORT}\n`),
  );
  const database = join(app.env.XDG_CONFIG_HOME, "com.tivra.tivra-desk", "tivra-desk.db");
  const seven = [
    "clip_types",
    "clips",
    "project_playlist_items",
    "project_playlists",
    "project_videos",
    "projects",
    "videos",
  ];
  // The tables of later features sit beside the seven.
  await waitFor("the seven tables", () => {
    if (!existsSync(database)) return null;
    let names;
    try {
      names = x(
        "sqlite3",
        "-cmd",
        ".timeout 2000",
        database,
        "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
      );
    } catch {
      return null; // still busy after waiting for the page's writes
    }
    return seven.every((name) => names.split("\n").includes(name));
  });
  await waitForPaintedPage(app.windowId, "shell-projects.png");
});

test("the window refuses to shrink below 1024x768", () => {
  // The least size the window asks the window manager for, in its size hints.
  const hints = x("xprop", "-id", app.windowId, "WM_NORMAL_HINTS");
  const least = hints.match(/program specified minimum size: (\d+) by (\d+)/);
  assert.ok(least, hints);
  assert.deepEqual([Number(least[1]), Number(least[2])], [1024, 768]);
});
