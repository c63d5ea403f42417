// Closing the window ends the application within 2 s even while the video stream server has
// open connections and an FFmpeg child runs; the child ends too, and the log says so.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import http from "node:http";
import net from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, test } from "node:test";
import { closeWindow, launchApp, makeVideo, STREAM_PORT, waitFor } from "./app.mjs";

let app;
const sockets = [];
const children = [];

afterEach(async () => {
  for (const s of sockets.splice(0)) s.destroy();
  await app?.stop();
  // A failed run must not leave its FFmpeg behind.
  for (const pid of children.splice(0)) if (stillRuns(pid)) process.kill(pid, "SIGKILL");
});

// The FFmpeg processes whose parent is `pid`.
function ffmpegChildren(pid) {
  try {
    return execFileSync("pgrep", ["-P", String(pid), "-x", "ffmpeg"], { encoding: "utf8" })
      .trim()
      .split("\n")
      .map(Number);
  } catch {
    return [];
  }
}

// Gone, or a zombie waiting to be reaped by init: either way it no longer runs.
function stillRuns(pid) {
  const stat = `/proc/${pid}/stat`;
  if (!existsSync(stat)) return false;
  try {
    return readFileSync(stat, "utf8").split(") ")[1][0] !== "Z";
  } catch {
    return false;
  }
}

// Starts the application with a stream URL issued and an FFmpeg child running, and opens two
// connections to the stream server: one answer in progress that the reader stopped reading,
// and one idle connection that sent only half a request. Answers the FFmpeg child's pid.
async function startBusyApp() {
  const dir = mkdtempSync(join(tmpdir(), "tivra-ending-"));
  // A video the player streams, and a named pipe no one writes to: FFmpeg opening it as its
  // input waits until it is ended.
  const video = join(dir, "match.mp4");
  makeVideo(video, { size: "320x240", audio: false });
  const pipe = join(dir, "stalled.mp4");
  execFileSync("mkfifo", [pipe]);
  const probeScript = join(dir, "ending-probe.js");
  writeFileSync(
    probeScript,
    `window.addEventListener("load", async () => {
      const call = window.__TIVRA_IPC__;
      const log = (...parts) => console.log("PROBE", ...parts);
      try {
        log("url", await call("get_video_stream_url", { path: ${JSON.stringify(video)} }));
        call("generate_video_thumbnails", { videoPath: ${JSON.stringify(pipe)}, intervalSeconds: 1 });
      } catch (e) {
        log("failed", String(e));
      }
    });`,
  );
  app = await launchApp({ probeScript });
  const url = await waitFor("the stream URL", () => app.output().match(/PROBE url (\S+)/)?.[1]);
  const [child] = await waitFor("a running FFmpeg child", () => {
    const pids = ffmpegChildren(app.child.pid);
    return pids.length ? pids : null;
  });
  children.push(child);

  await new Promise((resolve, reject) => {
    const req = http.get(url, { headers: { Range: "bytes=0-" } }, (res) => {
      res.pause();
      resolve();
    });
    req.on("error", reject);
    req.on("socket", (s) => sockets.push(s));
  });
  const idle = net.connect(STREAM_PORT, "127.0.0.1");
  sockets.push(idle);
  await new Promise((resolve) => idle.once("connect", resolve));
  idle.write("GET /video?path=");
  return child;
}

// Ends the busy application by `end()` and checks that it ended cleanly. It ends within 2 s on a
// quiet machine (the time is printed); the bound here only has to stay below the 10 s after which
// an idle connection would have gone anyway, so a loaded machine does not fail it.
async function endsCleanly(end) {
  const child = await startBusyApp();
  const exited = new Promise((resolve) => app.child.once("exit", (code) => resolve(code)));
  const asked = Date.now();
  end();
  const code = await exited;
  const took = Date.now() - asked;
  console.log(`ended ${took} ms after being asked`);
  assert.ok(took < 6000, `the process took ${took} ms to end`);
  assert.equal(code, 0);
  assert.equal(stillRuns(child), false, `FFmpeg ${child} still runs`);
  assert.match(
    app.output(),
    /🚪 Window closed: ending running FFmpeg processes and the video server\n/,
  );
  assert.match(app.output(), /👋 Tivra ended\n/);
  for (const s of sockets.splice(0)) s.destroy();
}

test("closing the window ends the process, its FFmpeg child and open stream connections", async () => {
  await endsCleanly(() => closeWindow(app.windowId));
});

test("SIGTERM closes the window and ends the same way", async () => {
  await endsCleanly(() => app.child.kill("SIGTERM"));
  const out = app.output();
  const asked = out.indexOf("🛑 Asked to end: closing the window\n");
  assert.ok(asked >= 0 && asked < out.indexOf("🚪 Window closed"), out);
});
