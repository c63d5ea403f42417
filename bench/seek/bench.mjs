// Seek-to-frame latency in Chromium: the stream server against nginx on the same file, in one
// run. Each seek sets the player's time and waits for `seeked`, where the player holds the
// frame at the new time (ready state HAVE_CURRENT_DATA); the two servers take turns seek by seek, each with
// its own player, over the same random times. Prints median and p95 and the ratios
// ours/nginx (goal: ≤ 1.0).
import { execFileSync } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  renameSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import { cpus, loadavg, tmpdir } from "node:os";
import { basename, dirname, join, resolve } from "node:path";
import {
  issueUrl,
  median,
  NGINX_PORT,
  option,
  percentile,
  sleep,
  startNginx,
  startOurs,
} from "../lib/servers.mjs";

const require = createRequire(join(process.cwd(), "ui/package.json"));
const { chromium } = require("@playwright/test");

const BUILD = resolve(option("build", "build"));
const SEEKS = Number(option("seeks", 50));
const WEBKIT = process.argv.includes("--webkit");
const PAGE_PORT = 48763;
const CACHE = resolve("test-output/bench-seek");
const VIDEO = join(CACHE, "match-1080p-gop2s.mp4");
const DURATION = 600;

// 10 minutes of 1080p at 25 fps, H.264 with a key frame every 2 s (50 frames), moov first.
function makeVideo() {
  if (existsSync(VIDEO)) return;
  mkdirSync(CACHE, { recursive: true });
  console.log("making the 10-minute 1080p video (once)…");
  const part = `${VIDEO}.part.mp4`;
  execFileSync("ffmpeg", [
    ...[
      "-v",
      "error",
      "-y",
      "-f",
      "lavfi",
      "-i",
      `testsrc2=size=1920x1080:rate=25:duration=${DURATION}`,
    ],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-crf", "28"],
    ...["-g", "50", "-keyint_min", "50", "-sc_threshold", "0", "-pix_fmt", "yuv420p"],
    ...["-movflags", "+faststart", part],
  ]);
  renameSync(part, VIDEO);
}

// Seek times from a fixed seed, so every run (and both servers) seek to the same places.
function seekTimes(count) {
  let state = 20251216;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  return Array.from({ length: count }, () => Math.round(next() * (DURATION - 2) * 1000) / 1000);
}

// In the page: one player per server; `seekOnce(name, t)` answers milliseconds to a frame.
const PAGE_SCRIPT = `
window.players = {};
window.openPlayer = (name, url) => new Promise((resolve, reject) => {
  setTimeout(() => reject(name + ": not loaded after 20 s"), 20000);
  const v = document.createElement("video");
  v.muted = true;
  v.preload = "auto";
  v.width = 480;
  document.body.appendChild(v);
  v.addEventListener("loadeddata", () => resolve(v.duration), { once: true });
  v.addEventListener("error", () => reject(name + ": " + String(v.error && v.error.message)), { once: true });
  v.src = url;
  window.players[name] = v;
});
window.seekOnce = (name, t) => new Promise((resolve, reject) => {
  const v = window.players[name];
  const timer = setTimeout(() => reject(name + ": no frame 10 s after a seek to " + t), 10000);
  const began = performance.now();
  // At seeked the player holds the frame at the new time (HAVE_CURRENT_DATA or more).
  v.addEventListener("seeked", () => {
    const took = performance.now() - began;
    clearTimeout(timer);
    if (v.readyState < 2) reject(name + ": seeked without a frame at " + t);
    else resolve(took);
  }, { once: true });
  v.currentTime = t;
});
`;

async function main() {
  makeVideo();
  const work = mkdtempSync(join(tmpdir(), "tivra-bench-seek-"));
  const nginx = await startNginx(join(work, "nginx"), dirname(VIDEO));
  const ours = await startOurs(BUILD, join(work, "ours"));
  const pageServer = http
    .createServer((_req, res) => res.end("<!doctype html><title>seek</title>"))
    .listen(PAGE_PORT, "127.0.0.1");
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--autoplay-policy=no-user-gesture-required",
    ],
  });
  try {
    const page = await browser.newPage();
    page.on("console", (message) => console.log(`page: ${message.text()}`));
    // A blank page from a third loopback port, so neither server is the page's own origin
    // (and the application's own pages allow media only from the stream server).
    await page.goto(`http://127.0.0.1:${PAGE_PORT}/`);
    await page.evaluate(PAGE_SCRIPT);
    const urls = {
      ours: await issueUrl(ours, VIDEO),
      nginx: `http://127.0.0.1:${NGINX_PORT}/${encodeURIComponent(basename(VIDEO))}`,
    };
    for (const [name, url] of Object.entries(urls)) {
      const duration = await page.evaluate(([n, u]) => window.openPlayer(n, u), [name, url]);
      if (Math.abs(duration - DURATION) > 1) throw new Error(`${name}: duration ${duration}`);
    }
    // A few seeks each to warm both up (page cache, decoder), not counted.
    const warm = seekTimes(SEEKS + 5).slice(SEEKS);
    for (const t of warm) {
      for (const name of ["ours", "nginx"])
        await page.evaluate(([n, s]) => window.seekOnce(n, s), [name, t]);
    }
    const times = { ours: [], nginx: [] };
    let turn = 0;
    for (const t of seekTimes(SEEKS)) {
      // Who goes first alternates, so neither gains from the other's reads.
      const order = turn++ % 2 ? ["nginx", "ours"] : ["ours", "nginx"];
      for (const name of order) {
        times[name].push(await page.evaluate(([n, s]) => window.seekOnce(n, s), [name, t]));
      }
    }
    const line = (name) =>
      `${name.padEnd(6)} median ${median(times[name]).toFixed(1)} ms  p95 ${percentile(times[name], 95).toFixed(1)} ms`;
    console.log(
      `seek to frame, ${SEEKS} random seeks, 1080p H.264, key frame every 2 s (load ${loadavg()[0].toFixed(1)}, ${cpus().length} cores)`,
    );
    console.log(line("ours"));
    console.log(line("nginx"));
    console.log(
      `ratio  median ${(median(times.ours) / median(times.nginx)).toFixed(2)}  p95 ${(percentile(times.ours, 95) / percentile(times.nginx, 95)).toFixed(2)}  (goal ≤ 1.0)`,
    );
    const requests = (
      readFileSync(join(work, "ours", "devserver.log"), "utf8").match(/📹 Gelen istek/g) ?? []
    ).length;
    console.log(`stream server requests during the run: ${requests}`);
  } finally {
    await browser.close();
    pageServer.close();
    nginx.kill("SIGTERM");
    ours.child.kill("SIGTERM");
    await sleep(300);
    rmSync(work, { recursive: true, force: true });
  }
  if (WEBKIT) await webkitOnce();
}

// The same seeks once in the real window (WebKit), through the stream server, for the record.
async function webkitOnce() {
  const dir = mkdtempSync(join(tmpdir(), "tivra-bench-seek-webkit-"));
  const probe = join(dir, "probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ videoPath: VIDEO, times: seekTimes(SEEKS) })};\n` +
      readFileSync(new URL("./webkit-probe.js", import.meta.url), "utf8"),
  );
  const { launchApp, waitFor } = await import("../../tests/shell/app.mjs");
  const app = await launchApp({ probeScript: probe });
  try {
    const result = await waitFor(
      "the seeks in the window",
      () => app.output().match(/PROBE seeks (.*)/)?.[1],
      300_000,
    );
    const { times, error } = JSON.parse(result);
    if (error) throw new Error(error);
    console.log(
      `webkit median ${median(times).toFixed(1)} ms  p95 ${percentile(times, 95).toFixed(1)} ms  (real window, stream server, for the record)`,
    );
  } finally {
    await app.stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

await main();
