// Smoke test of the real desktop window under Xvfb: the window's title and size, its
// minimum size, the embedded page talking to the core, and a screenshot.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";

const BUILD_DIR = resolve(process.env.TIVRA_BUILD_DIR ?? "build");
const OUTPUT_DIR = resolve(process.env.TIVRA_TEST_OUTPUT ?? "test-output");
const TITLE = "Tivra - Competition Analysis Platform";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const x = (cmd, ...args) => execFileSync(cmd, args, { encoding: "utf8" }).trim();

async function waitFor(what, check, timeoutMs = 20_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

function geometry(windowId) {
  const info = x("xwininfo", "-id", windowId);
  const read = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    x: read("Absolute upper-left X"),
    y: read("Absolute upper-left Y"),
    width: read("Width"),
    height: read("Height"),
  };
}

let app;
let output = "";
let home;
let windowId;

before(async () => {
  home = mkdtempSync(join(tmpdir(), "tivra-shell-"));
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_DATA_HOME: join(home, "data"),
    XDG_CACHE_HOME: join(home, "cache"),
    TMPDIR: join(home, "tmp"),
    GST_PLUGIN_FEATURE_RANK: "fakeaudiosink:MAX",
  };
  mkdirSync(env.TMPDIR, { recursive: true });
  app = spawn(join(BUILD_DIR, "core/tivra"), [], { env, stdio: ["ignore", "pipe", "pipe"] });
  app.stdout.on("data", (d) => {
    output += d.toString();
  });
  app.stderr.on("data", (d) => {
    output += d.toString();
  });
  windowId = await waitFor("the main window", () => {
    try {
      return x("xdotool", "search", "--name", `^${TITLE}$`).split("\n")[0];
    } catch {
      return null;
    }
  });
});

after(() => {
  app?.kill("SIGTERM");
});

test("the window opens centred at 1280x800 with the product title", () => {
  const g = geometry(windowId);
  assert.equal(g.width, 1280);
  assert.equal(g.height, 800);
  assert.equal(g.x, (1920 - 1280) / 2);
  assert.equal(g.y, (1080 - 800) / 2);
  assert.equal(x("xdotool", "getwindowname", windowId), TITLE);
});

test("the embedded page loads and calls the core through the bridge", async () => {
  await waitFor("the setup line", () => output.includes("✅ Setup tamamlandı"));
  await waitFor("the page's first call", () => output.includes("🔍 Checking file exists: /"));
  mkdirSync(OUTPUT_DIR, { recursive: true });
  await sleep(500);
  x("import", "-window", "root", join(OUTPUT_DIR, "shell-start.png"));
});

test("the window refuses to shrink below 1024x768", async () => {
  x("xdotool", "windowsize", windowId, "800", "600");
  await sleep(500);
  const g = geometry(windowId);
  assert.ok(g.width >= 1024, `width ${g.width}`);
  assert.ok(g.height >= 768, `height ${g.height}`);
});
