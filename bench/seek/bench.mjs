// Seek-to-frame latency on a 10-minute 1080p H.264 file with a key frame every 2 s, in one run:
//  - FFmpeg's own frame-accurate seek on the original (`-ss T -i original -frames:v 1`), the
//    reference;
//  - making the fast-seek copy (the core's own job, through the development server): its time
//    against the video's length, and its processor time;
//  - Chromium: the original through the stream server and through nginx (sendfile on), and the
//    copy through the stream server; each seek sets the player's time and waits for `seeked`,
//    where the player holds the frame at the new time; then one frame back. The players take
//    turns seek by seek over the same random times;
//  - with --webkit, the same in the real window (WebKit under Xvfb) on the original and the
//    copy, and a drag of the play head (seeks that each wait for the last one's picture).
// Prints medians and p95s, the ratios, and the goals.
import { execFileSync, spawnSync } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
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
// The copy made in this run, kept for the real window's turn.
const COPY = join(CACHE, "match-1080p-gop2s.seek-copy.mp4");
const DURATION = 600;
const RATE = 25;

const load = () => loadavg()[0].toFixed(1);
const figures = (xs) =>
  `median ${median(xs).toFixed(1)} ms  p95 ${percentile(xs, 95).toFixed(1)} ms`;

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
      `testsrc2=size=1920x1080:rate=${RATE}:duration=${DURATION}`,
    ],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-crf", "28"],
    ...["-g", "50", "-keyint_min", "50", "-sc_threshold", "0", "-pix_fmt", "yuv420p"],
    ...["-movflags", "+faststart", part],
  ]);
  renameSync(part, VIDEO);
}

// Seek times from a fixed seed, so every run (and every player) seeks to the same places.
function seekTimes(count) {
  let state = 20251216;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  return Array.from({ length: count }, () => Math.round(next() * (DURATION - 2) * 1000) / 1000);
}

// FFmpeg's frame-accurate seek to `t` on the original: wall and processor milliseconds of the
// whole run (what FFmpeg's -benchmark reports for itself).
function ffmpegSeek(t) {
  const began = performance.now();
  const run = spawnSync(
    "ffmpeg",
    [
      "-benchmark",
      "-v",
      "error",
      "-ss",
      String(t),
      "-i",
      VIDEO,
      "-frames:v",
      "1",
      "-f",
      "null",
      "-",
    ],
    { encoding: "utf8" },
  );
  const wall = performance.now() - began;
  const m = `${run.stdout}${run.stderr}`.match(/utime=([\d.]+)s stime=([\d.]+)s/);
  return { wall, cpu: m ? (Number(m[1]) + Number(m[2])) * 1000 : Number.NaN };
}

// Processor seconds (user + system) of the processes whose command line holds `needle`, from
// /proc; sampled while they run, so the last sample before a process ends is what it used.
function processorSeconds(needle) {
  const tick = 100; // USER_HZ
  let total = 0;
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (!cmdline.includes(needle)) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      total += (Number(fields[11]) + Number(fields[12])) / tick;
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

async function call(front, cmd, args) {
  const res = await fetch(`${front.url}ipc`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Tivra-Token": front.token },
    body: JSON.stringify({ cmd, args }),
  });
  const body = await res.json();
  if (!body.ok) throw new Error(body.error);
  return body.value;
}

// The core makes the copy of VIDEO (its own job, as the application does it); answers the copy's
// path, the wall seconds it took and FFmpeg's processor seconds.
async function makeCopy(front) {
  const began = performance.now();
  let state = await call(front, "request_seek_copy", { path: VIDEO });
  let cpu = 0;
  let lastShown = -1;
  while (state.state !== "ready") {
    if (!["waiting", "making"].includes(state.state)) {
      throw new Error(`the copy: ${state.state} ${state.error ?? ""}`);
    }
    cpu = Math.max(cpu, processorSeconds("seek-copies"));
    const percent = Math.floor((state.fraction ?? 0) * 10) * 10;
    if (percent !== lastShown) {
      lastShown = percent;
      process.stdout.write(`making the copy… ${percent} %\r`);
    }
    await sleep(250);
    state = await call(front, "get_seek_copy", { path: VIDEO });
  }
  const wall = (performance.now() - began) / 1000;
  const path = decodeURIComponent(new URL(state.url).searchParams.get("path"));
  return { path, wall, cpu };
}

// In the page: one player per source; `seekOnce(name, t)` answers milliseconds to a frame.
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

// One frame back from `t`: the start of the frame before the one shown at `t`.
const frameBack = (t) => Math.max(0, Math.floor(t * RATE + 1e-6) - 1) / RATE;

async function main() {
  makeVideo();
  const times = seekTimes(SEEKS);
  const work = mkdtempSync(join(tmpdir(), "tivra-bench-seek-"));
  const nginx = await startNginx(join(work, "nginx"), dirname(VIDEO));
  const ours = await startOurs(BUILD, join(work, "ours"));
  const pageServer = http
    .createServer((_req, res) => res.end("<!doctype html><title>seek</title>"))
    .listen(PAGE_PORT, "127.0.0.1");
  let browser;
  try {
    // The copy first, alone on the machine (the development server makes it at normal
    // priority; the application at the lowest).
    console.log(`making the fast-seek copy (load ${load()})…`);
    const copy = await makeCopy(ours);
    renameSync(copy.path, COPY);
    const copyBytes = Number(execFileSync("stat", ["-c", "%s", COPY], { encoding: "utf8" }));
    console.log(
      `fast-seek copy of ${DURATION / 60} min 1080p: ${copy.wall.toFixed(1)} s (${(DURATION / copy.wall).toFixed(1)}× real time on this machine, load ${load()}); ` +
        `FFmpeg processor time ${copy.cpu.toFixed(1)} s = ${((2 * DURATION) / copy.cpu).toFixed(1)}× real time on two free cores (goal ≥ 8×); ` +
        `${(copyBytes / 1e6).toFixed(0)} MB (${((copyBytes * 8) / DURATION / 1e6).toFixed(2)} Mbit/s)`,
    );

    // The reference: FFmpeg's own frame-accurate seek on the original.
    const reference = { wall: [], cpu: [] };
    for (const t of times) {
      const { wall, cpu } = ffmpegSeek(t);
      reference.wall.push(wall);
      reference.cpu.push(cpu);
    }

    browser = await chromium.launch({
      executablePath: "/usr/bin/chromium",
      args: [
        "--headless",
        "--no-sandbox",
        "--disable-gpu",
        "--autoplay-policy=no-user-gesture-required",
      ],
    });
    const page = await browser.newPage();
    page.on("console", (message) => console.log(`page: ${message.text()}`));
    // A blank page from a third loopback port, so neither server is the page's own origin
    // (and the application's own pages allow media only from the stream server).
    await page.goto(`http://127.0.0.1:${PAGE_PORT}/`);
    await page.evaluate(PAGE_SCRIPT);
    const urls = {
      ours: await issueUrl(ours, VIDEO),
      nginx: `http://127.0.0.1:${NGINX_PORT}/${encodeURIComponent(basename(VIDEO))}`,
      copy: await issueUrl(ours, COPY),
    };
    const names = Object.keys(urls);
    for (const [name, url] of Object.entries(urls)) {
      const duration = await page.evaluate(([n, u]) => window.openPlayer(n, u), [name, url]);
      if (Math.abs(duration - DURATION) > 1) throw new Error(`${name}: duration ${duration}`);
    }
    const seekOnce = (name, t) => page.evaluate(([n, s]) => window.seekOnce(n, s), [name, t]);
    // A few seeks each to warm them up (page cache, decoder), not counted.
    for (const t of seekTimes(SEEKS + 5).slice(SEEKS)) {
      for (const name of names) await seekOnce(name, t);
    }
    const seeks = Object.fromEntries(names.map((n) => [n, []]));
    const backs = Object.fromEntries(names.map((n) => [n, []]));
    let turn = 0;
    for (const t of times) {
      // Who goes first turns, so none gains from the others' reads.
      const order = names.map((_, i) => names[(i + turn) % names.length]);
      turn += 1;
      for (const name of order) {
        seeks[name].push(await seekOnce(name, t));
        backs[name].push(await seekOnce(name, frameBack(t)));
      }
    }

    const ref = median(reference.wall);
    console.log(
      `\nseek to frame, ${SEEKS} random seeks, 10 min 1080p H.264, key frame every 2 s (load ${load()}, ${cpus().length} cores)`,
    );
    console.log(
      `ffmpeg reference (-ss T -i original -frames:v 1)  wall ${figures(reference.wall)}  processor median ${median(reference.cpu).toFixed(0)} ms`,
    );
    console.log(
      `chromium original, stream server   seek ${figures(seeks.ours)}   one frame back ${figures(backs.ours)}`,
    );
    console.log(
      `chromium original, nginx           seek ${figures(seeks.nginx)}   one frame back ${figures(backs.nginx)}`,
    );
    console.log(
      `chromium fast-seek copy            seek ${figures(seeks.copy)}   one frame back ${figures(backs.copy)}`,
    );
    console.log(
      `ratio  stream server/nginx median ${(median(seeks.ours) / median(seeks.nginx)).toFixed(2)} (goal ≤ 1.0); ` +
        `chromium copy/ffmpeg reference median ${(median(seeks.copy) / ref).toFixed(2)}`,
    );
    const requests = (
      readFileSync(join(work, "ours", "devserver.log"), "utf8").match(/📹 Gelen istek/g) ?? []
    ).length;
    console.log(`stream server requests during the run: ${requests}`);
    if (WEBKIT) await webkitRun(times, ref);
  } finally {
    await browser?.close();
    pageServer.close();
    nginx.kill("SIGTERM");
    ours.child.kill("SIGTERM");
    await sleep(300);
    rmSync(work, { recursive: true, force: true });
  }
}

// The same seeks in the real window (WebKit) on the original and on the copy, through the
// stream server, and a drag of the play head over the copy.
async function webkitRun(times, reference) {
  const dir = mkdtempSync(join(tmpdir(), "tivra-bench-seek-webkit-"));
  const probe = join(dir, "probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ videoPath: VIDEO, copyPath: COPY, times, rate: RATE })};\n` +
      readFileSync(new URL("./webkit-probe.js", import.meta.url), "utf8"),
  );
  const { launchApp, waitFor } = await import("../../tests/shell/app.mjs");
  const app = await launchApp({ probeScript: probe });
  try {
    const result = await waitFor(
      "the seeks in the window",
      () => app.output().match(/PROBE seeks (.*)/)?.[1],
      900_000,
    );
    const { original, copy, drag, error } = JSON.parse(result);
    if (error) throw new Error(error);
    console.log(`\nreal window (WebKit), stream server (load ${load()})`);
    console.log(
      `webkit original   seek ${figures(original.seeks)}   one frame back ${figures(original.backs)}`,
    );
    console.log(
      `webkit copy       seek ${figures(copy.seeks)}   one frame back ${figures(copy.backs)}`,
    );
    const m = median(copy.seeks);
    console.log(
      `goals: copy median ${m.toFixed(0)} ms ≤ 0.5× the ffmpeg reference (${(m / reference).toFixed(2)}×) and ≤ 150 ms; ` +
        `p95 ${percentile(copy.seeks, 95).toFixed(0)} ms ≤ 300 ms; one frame back median ${median(copy.backs).toFixed(0)} ms ≤ 100 ms`,
    );
    console.log(
      `dragging the play head over the copy for ${(drag.ms / 1000).toFixed(1)} s: ${drag.pictures} pictures (${((drag.pictures * 1000) / drag.ms).toFixed(1)} a second; goal ≥ 10)`,
    );
  } finally {
    await app.stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

await main();
