// The native parts of the desktop window on the dark pages: a start paints no white window
// before the first page, and an open drop-down list and a tooltip are dark like the page
// around them. The native dialogs' screenshots are taken by dialogs.test.mjs.
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { geometry, launchApp, screenshot, sleep, waitFor, waitForPaintedPage, x } from "./app.mjs";

const PAGE_SCRIPT = `
(() => {
  const report = (...parts) => console.log("PROBE", ...parts);
  const call = window.__TIVRA_IPC__;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return [Math.round(r.x), Math.round(r.y), Math.round(r.width), Math.round(r.height)].join(" ");
  };
  async function start() {
    const db = await call("plugin:sql|load", { db: "sqlite:tivra-desk.db" });
    const run = (query) => call("plugin:sql|execute", { db, query, values: [] });
    // The projects page's first load has made the tables by the time its heading shows.
    for (let i = 0; i < 300 && !document.body.textContent.includes("Welcome to Tivra"); i++) {
      await sleep(100);
    }
    await run("INSERT INTO projects VALUES ('p1', 'League', '', '2024-05-01T10:00:00.000Z')");
    history.pushState(null, "", "/projects/p1/playback");
    dispatchEvent(new PopStateEvent("popstate"));
    for (let i = 0; i < 300 && !document.querySelector("select"); i++) await sleep(100);
    await sleep(500);
    const quality = [...document.querySelectorAll("select")].find((s) => s.value === "1080p");
    report("quality", box(quality ?? document.querySelector("select")));
    const back = [...document.querySelectorAll("button")].find((b) =>
      b.textContent.includes("Back to Competition"),
    );
    back.title = "Back to the competition";
    report("back", box(back));
  }
  // F9 from the test: the clip types page with its add dialog open, number field focused.
  async function addClipType() {
    history.pushState(null, "", "/clip-types");
    dispatchEvent(new PopStateEvent("popstate"));
    let add;
    for (let i = 0; i < 300 && !add; i++) {
      await sleep(100);
      add = [...document.querySelectorAll("button")].find((b) => b.textContent.includes("Add Clip Type"));
    }
    for (let i = 0; i < 300 && document.body.textContent.includes("Loading clip types"); i++) {
      await sleep(100);
    }
    add.click();
    await sleep(500);
    const number = document.querySelector('input[type="number"]');
    number.focus();
    report("dialog", box(number));
  }
  window.addEventListener("keydown", (event) => {
    if (event.key === "F9") addClipType().catch((e) => report("failed", String(e)));
  });
  window.addEventListener("load", () => start().catch((e) => report("failed", String(e))));
})();
`;

let app;

after(async () => {
  await app?.stop();
});

// The mean brightness (0 black to 1 white) of a region of a screenshot.
function brightness(file, { x: left, y: top, width, height }) {
  return Number(
    x(
      "convert",
      file,
      "-crop",
      `${width}x${height}+${left}+${top}`,
      "+repage",
      "-format",
      "%[fx:mean]",
      "info:",
    ),
  );
}

// The red, green and blue (0 to 255) of one pixel of a screenshot.
function pixel(file, left, top) {
  const text = x("convert", file, "-format", `%[pixel:p{${left},${top}}]`, "info:");
  const values = text.match(/\d+/g).map(Number);
  return values.length === 1 ? [values[0], values[0], values[0]] : values.slice(0, 3);
}

test("a start shows the dark page background from the first frame, never a white window", async () => {
  const started = await launchApp();
  try {
    const g = geometry(started.windowId);
    const seen = [];
    const corners = [];
    const end = Date.now() + 4000;
    while (Date.now() < end) {
      const file = screenshot("shell-start-frame.png");
      seen.push(brightness(file, g));
      corners.push(pixel(file, g.x + g.width - 20, g.y + g.height - 20));
      await sleep(100);
    }
    assert.ok(Math.max(...seen) < 0.3, `frames as bright as ${Math.max(...seen)}`);
    // Until the page paints, the window shows the page's own blue-black (or its frame), never
    // the theme's neutral grey; an unpainted new window may be black for a moment.
    const grey = corners.filter(([r, g, b]) => r + g + b > 0 && b - r < 10);
    assert.deepEqual(grey, [], `frames in another colour than the page's: ${JSON.stringify(grey)}`);
    await waitForPaintedPage(started.windowId, "shell-start-painted.png");
  } finally {
    await started.stop();
  }
});

test("an open drop-down list and a tooltip are dark", async () => {
  const dir = mkdtempSync(join(tmpdir(), "tivra-dark-"));
  const probe = join(dir, "probe.js");
  writeFileSync(probe, PAGE_SCRIPT);
  app = await launchApp({ probeScript: probe });
  // At the window's minimum size, set before the page is drawn.
  x("xdotool", "windowsize", app.windowId, "1024", "768");
  const line = (name) =>
    waitFor(`"PROBE ${name}"`, () => {
      assert.ok(!app.output().includes("PROBE failed"), app.output());
      return app.output().match(new RegExp(`PROBE ${name} (\\d+) (\\d+) (\\d+) (\\d+)`));
    });
  const [, qx, qy, qw, qh] = (await line("quality")).map(Number);
  const g = geometry(app.windowId);
  assert.equal(g.width, 1024);
  await waitForPaintedPage(app.windowId, "shell-playback-empty.png");

  // A click on the quality list opens GTK's menu of its entries below or over it.
  x("xdotool", "mousemove", String(g.x + qx + qw / 2), String(g.y + qy + qh / 2));
  x("xdotool", "click", "1");
  await sleep(1000);
  const list = screenshot("shell-open-list.png");
  const menu = { x: g.x + qx, y: g.y + qy + qh, width: qw, height: 60 };
  assert.ok(brightness(list, menu) < 0.4, `the open list is bright: ${brightness(list, menu)}`);
  x("xdotool", "key", "Escape");
  await sleep(300);

  // A tooltip shows after the pointer rests on an element with a title.
  const [, bx, by, bw, bh] = (await line("back")).map(Number);
  x("xdotool", "mousemove", String(g.x + bx + bw / 2), String(g.y + by + bh / 2));
  await sleep(300);
  x("xdotool", "mousemove", String(g.x + bx + bw / 2 + 2), String(g.y + by + bh / 2));
  await sleep(2000);
  const tip = screenshot("shell-tooltip.png");
  const below = { x: g.x + bx, y: g.y + by + bh + 4, width: bw, height: 30 };
  assert.ok(brightness(tip, below) < 0.4, `the tooltip is bright: ${brightness(tip, below)}`);

  // A number field's spin arrows, in a dialog over the clip types page: the field, arrows
  // included, is dark like the dialog around it.
  x("xdotool", "mousemove", String(g.x + 5), String(g.y + g.height - 5));
  x("xdotool", "key", "F9");
  const [, nx, ny, nw, nh] = (await line("dialog")).map(Number);
  const field = { x: g.x + nx, y: g.y + ny, width: nw, height: nh };
  const arrows = { x: g.x + nx + nw - 24, y: g.y + ny + 2, width: 20, height: nh - 4 };
  await sleep(3000);
  const number = screenshot("shell-number-field.png");
  assert.ok(
    brightness(number, field) < 0.4,
    `the number field is bright: ${brightness(number, field)}`,
  );
  assert.ok(
    brightness(number, arrows) < 0.4,
    `its arrows are bright: ${brightness(number, arrows)}`,
  );
});
