// The real desktop window under Xvfb: title and size, minimum size, the projects page
// creating the database through the core, and a screenshot.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { geometry, launchApp, sleep, TITLE, waitFor, waitForPaintedPage, x } from "./app.mjs";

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

test("the window refuses to shrink below 1024x768", async () => {
  x("xdotool", "windowsize", app.windowId, "800", "600");
  await sleep(500);
  const g = geometry(app.windowId);
  assert.ok(g.width >= 1024, `width ${g.width}`);
  assert.ok(g.height >= 768, `height ${g.height}`);
});
