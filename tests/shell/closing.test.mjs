// Closing the window while a video plays: the window goes at once and every process the
// application started (the web view's web and network processes, FFmpeg children) is gone
// within a second. The processes are found by the application's process group, which it leads.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, test } from "node:test";
import {
  closeWindow,
  launchApp,
  makeVideo,
  probeReports,
  tempFolder,
  waitFor,
  writeProbe,
  x,
} from "./app.mjs";

let app;
let group;

afterEach(async () => {
  await app?.stop();
  // A failed run must not leave its processes behind.
  for (const pid of running(group)) process.kill(pid, "SIGKILL");
});

// The processes of process group `pgid` that still run (a zombie waiting for its parent no
// longer does), with their names.
function running(pgid) {
  if (pgid === undefined) return [];
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue;
    }
    const [state, , pgrp] = stat.slice(stat.lastIndexOf(") ") + 2).split(" ");
    if (Number(pgrp) === pgid && state !== "Z") found.push(Number(entry));
  }
  return found;
}

const name = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "gone";
  }
};

const shown = (windowId) => {
  try {
    return x("xwininfo", "-id", windowId).includes("Map State: IsViewable");
  } catch {
    return false; // destroyed
  }
};

test("closing the window during playback hides it at once and leaves no process behind", async () => {
  const dir = tempFolder("closing");
  const videoPath = join(dir, "match.mp4");
  makeVideo(videoPath, { size: "320x240" });
  app = await launchApp({ probeScript: writeProbe(dir, "closing", { videoPath }), ownGroup: true });
  group = app.child.pid;
  await waitFor("the playing video", () => {
    assert.deepEqual(probeReports(app.output(), "failed"), [], app.output());
    return probeReports(app.output(), "ready")[0];
  });
  const before = running(group).filter((pid) => pid !== group);
  const names = before.map(name);
  assert.ok(names.includes("WebKitWebProces"), `the web process runs: ${names.join(", ")}`);

  const exited = new Promise((resolve) => app.child.once("exit", resolve));
  const asked = Date.now();
  closeWindow(app.windowId);
  await waitFor("the window to go", () => !shown(app.windowId), 10_000);
  const hidden = Date.now() - asked;
  await exited;
  const ended = Date.now() - asked;
  await waitFor(
    "every process of the application to end",
    () => running(group).length === 0,
    10_000,
  );
  const allGone = Date.now() - asked;
  console.log(
    `window gone ${hidden} ms, process ended ${ended} ms, all of [${names.join(", ")}] gone ${allGone} ms after the close`,
  );
  // Within half a second and a second on a quiet machine; the bounds leave room for a loaded
  // one, and still catch a web process that lingers on with its video.
  assert.ok(hidden < 1500, `the window stayed ${hidden} ms`);
  assert.ok(allGone < 2000, `the application's processes took ${allGone} ms to end`);
  assert.match(app.output(), /👋 Tivra ended\n/);
});
