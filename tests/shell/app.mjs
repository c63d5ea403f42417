// Helpers for the window tests: start the real application (or the probe) in temporary
// folders under the Xvfb display, find its window, read its geometry, take screenshots.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

export const BUILD_DIR = resolve(process.env.TIVRA_BUILD_DIR ?? "build");
export const OUTPUT_DIR = resolve(process.env.TIVRA_TEST_OUTPUT ?? "test-output");
export const TITLE = "Tivra - Competition Analysis Platform";

// The video stream server's port in the applications these tests start: a free one, so that a
// Tivra running beside the tests keeps its 48765.
export const STREAM_PORT = await new Promise((resolve, reject) => {
  const server = createServer();
  server.once("error", reject);
  server.listen(0, "127.0.0.1", () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const x = (cmd, ...args) => execFileSync(cmd, args, { encoding: "utf8" }).trim();

export async function waitFor(what, check, timeoutMs = 60_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// A fresh temporary folder for one test's files.
export const tempFolder = (name) => mkdtempSync(join(tmpdir(), `tivra-${name}-`));

// A short H.264 MP4 made fresh for the run: a test pattern (or another lavfi `source`, with
// its own options: "color=c=blue"), with
// a 440 Hz AAC tone unless `audio` is false, and a key frame every `keyframes` frames when given.
export function makeVideo(path, options = {}) {
  const { seconds = 20, size = "640x360", source = "testsrc2", audio = true, keyframes } = options;
  const tone = audio ? ["-f", "lavfi", "-i", `sine=frequency=440:duration=${seconds}`] : [];
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y", "-f", "lavfi"],
    ...[
      "-i",
      `${source}${source.includes("=") ? ":" : "="}size=${size}:rate=25:duration=${seconds}`,
    ],
    ...tone,
    ...["-c:v", "libx264", "-preset", "ultrafast"],
    ...(keyframes ? ["-g", String(keyframes)] : []),
    ...["-pix_fmt", "yuv420p"],
    ...(audio ? ["-c:a", "aac", "-shortest"] : []),
    path,
  ]);
}

// Writes the page script probes/<name>.js into `dir` with its settings and the shared
// probes/common.js in front; answers its path.
export function writeProbe(dir, name, settings) {
  const probe = join(dir, `${name}-probe.js`);
  const script = (file) => readFileSync(new URL(`./probes/${file}.js`, import.meta.url), "utf8");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify(settings)};\n${script("common")}${script(name)}`,
  );
  return probe;
}

// The values a page script reported as "PROBE <event> <value>" lines, in order; only whole
// lines count, so a long value is never read half written.
export const probeReports = (output, event) =>
  [...output.matchAll(new RegExp(`PROBE ${event} (.*)\n`, "g"))].map((m) => m[1]);

// Waits until the page script reports "done" and answers that report's value; a "failed" or
// "error" report ends the wait with the application's output.
export function probeDone(app, what, timeoutMs = 60_000) {
  return waitFor(
    what,
    () => {
      assert.deepEqual([...app.reports("failed"), ...app.reports("error")], [], app.output());
      return app.reports("done")[0];
    },
    timeoutMs,
  );
}

// Starts the page script probes/<name>.js with a video made for the run (`video`: makeVideo's
// options) and waits until it reports "ready"; answers the application. A start that fails
// is stopped and its output is in the error.
export async function launchWithVideo(name, { fileName = "final.mp4", video = {} } = {}) {
  const dir = tempFolder(name);
  const videoPath = join(dir, fileName);
  makeVideo(videoPath, video);
  const app = await launchApp({ probeScript: writeProbe(dir, name, { videoPath }) });
  try {
    await waitFor("the page with its video", () => {
      assert.deepEqual(app.reports("failed"), [], app.output());
      return app.reports("ready")[0];
    });
  } catch (error) {
    await app.stop();
    throw new Error(`${error.message}; the application wrote:\n${app.output()}`);
  }
  return app;
}

// Puts the keyboard focus on the page: the window, then a click on the top bar's title.
export function focusPage(app) {
  x("xdotool", "windowfocus", "--sync", app.windowId);
  x("xdotool", "mousemove", "--window", app.windowId, "700", "26", "click", "1");
}

export function geometry(windowId) {
  const info = x("xwininfo", "-id", windowId);
  const read = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    x: read("Absolute upper-left X"),
    y: read("Absolute upper-left Y"),
    width: read("Width"),
    height: read("Height"),
  };
}

export function screenshot(name) {
  mkdirSync(OUTPUT_DIR, { recursive: true });
  const file = join(OUTPUT_DIR, name);
  x("import", "-window", "root", file);
  return file;
}

// Waits until the web view has painted the dark projects page in the window (it paints a few
// seconds after the window opens; until then the window shows the page's plain background
// colour), then keeps a screenshot named `name`.
export async function waitForPaintedPage(windowId, name) {
  const g = geometry(windowId);
  await waitFor(
    "the painted projects page",
    () => {
      const file = screenshot(name);
      const crop = `${g.width}x${g.height}+${g.x}+${g.y}`;
      const [mean, spread] = x(
        "convert",
        file,
        "-crop",
        crop,
        "+repage",
        "-format",
        "%[fx:mean] %[fx:standard_deviation]",
        "info:",
      )
        .split(" ")
        .map(Number);
      return mean < 0.5 && spread > 0.03;
    },
    60_000,
  );
  // The first paint may still show the loading view.
  await sleep(2000);
  return screenshot(name);
}

// Asks the window to close as a window manager's close button does.
export function closeWindow(windowId) {
  x(join(BUILD_DIR, "core/tivra-close-window"), windowId);
}

// Starts build/core/tivra (or `exe`), or the probe with a page script when `probeScript` is
// given, with `files` on the command line and `env` added to its environment; with `ownGroup`
// it leads a process group of its own, which the processes it starts join. Answers { child, home, env, output(), windowId,
// stop() }. Xvfb now and then refuses a new client for a moment ("cannot open the display"
// from a start right after another application ended); such a start is tried again.
export async function launchApp(options = {}) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await launchOnce(options);
    } catch (error) {
      if (attempt === 3 || !error.message.includes("cannot open the display")) throw error;
      await sleep(1000);
    }
  }
}

async function launchOnce({
  probeScript,
  exe: program,
  files = [],
  env: extra = {},
  ownGroup = false,
}) {
  const home = mkdtempSync(join(tmpdir(), "tivra-shell-"));
  const env = {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_DATA_HOME: join(home, "data"),
    XDG_CACHE_HOME: join(home, "cache"),
    TMPDIR: join(home, "tmp"),
    GST_PLUGIN_FEATURE_RANK: "fakeaudiosink:MAX",
    TIVRA_STREAM_PORT: String(STREAM_PORT),
    ...extra,
  };
  mkdirSync(env.TMPDIR, { recursive: true });
  const [exe, args] = probeScript
    ? [join(BUILD_DIR, "core/tivra-shell-probe"), [probeScript, ...files]]
    : [program ?? join(BUILD_DIR, "core/tivra"), files];
  const child = spawn(exe, args, { env, stdio: ["ignore", "pipe", "pipe"], detached: ownGroup });
  let output = "";
  child.stdout.on("data", (d) => {
    output += d.toString();
  });
  child.stderr.on("data", (d) => {
    output += d.toString();
  });
  let windowId;
  try {
    windowId = await waitFor("the main window", () => {
      if (child.exitCode !== null || child.signalCode !== null) {
        throw new Error(
          `${exe} ended (${child.exitCode ?? child.signalCode}) before its window showed`,
        );
      }
      try {
        return x("xdotool", "search", "--name", `^${TITLE}$`).split("\n")[0];
      } catch {
        return null;
      }
    });
  } catch (error) {
    child.kill("SIGKILL");
    throw new Error(`${error.message}; the application wrote:\n${output}`);
  }
  return {
    child,
    home,
    env,
    windowId,
    output: () => output,
    reports: (event) => probeReports(output, event),
    stop: async () => {
      if (child.exitCode !== null) return;
      const exited = new Promise((r) => child.once("exit", r));
      child.kill("SIGTERM");
      await exited;
    },
  };
}
