// Closing the window while two exports are in line: the page asks first; No keeps the window
// and both exports; Yes stops them and the application ends with no process left behind
// (no FFmpeg child either). The processes are found by the application's process group.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, test } from "node:test";
import {
  closeWindow,
  launchApp,
  makeVideo,
  screenshot,
  sleep,
  tempFolder,
  waitFor,
  writeProbe,
  x,
} from "./app.mjs";

let app;
let group;

afterEach(async () => {
  await app?.stop();
  for (const pid of running(group)) process.kill(pid, "SIGKILL");
});

// The processes of process group `pgid` that still run, with their names.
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

const names = (pids) =>
  pids.map((pid) => {
    try {
      return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
    } catch {
      return "gone";
    }
  });

// The newest visible window with this exact title.
function windowTitled(title) {
  try {
    return x("xdotool", "search", "--onlyvisible", "--name", `^${title}$`).split("\n").at(-1);
  } catch {
    return null;
  }
}

async function press(title, ...sequence) {
  const id = await waitFor(`the window "${title}"`, () => windowTitled(title));
  x("xdotool", "windowfocus", "--sync", id);
  for (const step of sequence) {
    if (step.type !== undefined) x("xdotool", "type", "--delay", "20", step.type);
    else x("xdotool", "key", "--clearmodifiers", step);
    await sleep(150);
  }
}

test("closing the window with two exports in line asks first: No keeps both, Yes stops them and quits", async () => {
  const dir = tempFolder("export-queue");
  const videoPath = join(dir, "match.mp4");
  makeVideo(videoPath, { size: "640x360", seconds: 60 });
  app = await launchApp({
    probeScript: writeProbe(dir, "export-queue", { videoPath }),
    ownGroup: true,
  });
  group = app.child.pid;
  const reported = (event) => app.reports(event);
  const lastJobs = () => Number(reported("jobs").at(-1) ?? -1);
  for (const [count, name] of [
    [1, "team.mp4"],
    [2, "player.mp4"],
  ]) {
    await waitFor(`press ${count}`, () => reported("asked").length >= count, 60_000);
    await press("Save Highlight Video", "ctrl+a", { type: join(dir, name) }, "Return");
  }
  await waitFor("two exports in line", () => lastJobs() === 2, 30_000);
  const ffmpeg = () => names(running(group)).filter((n) => n === "ffmpeg");
  await waitFor("the first export's FFmpeg", () => ffmpeg().length > 0, 30_000);

  // No: the window and both exports stay.
  closeWindow(app.windowId);
  await waitFor("the question", () => windowTitled("Tivra"), 10_000).catch((error) => {
    throw new Error(`${error.message}; the application wrote:\n${app.output()}`);
  });
  await sleep(300);
  screenshot("shell-close-with-exports.png");
  await press("Tivra", "alt+n");
  await waitFor("the question to go", () => !windowTitled("Tivra"), 10_000);
  await sleep(500);
  assert.equal(app.child.exitCode, null, "the application ended");
  assert.ok(windowTitled("Tivra - Competition Analysis Platform"), "the window went");
  assert.equal(lastJobs(), 2, app.output());
  assert.ok(ffmpeg().length > 0, "the running export stopped");

  // Yes: both stop and the application ends with nothing left running.
  const exited = new Promise((resolve) => app.child.once("exit", resolve));
  closeWindow(app.windowId);
  await press("Tivra", "alt+y");
  await exited;
  await waitFor(
    "every process of the application to end",
    () => running(group).length === 0,
    10_000,
  );
  assert.match(app.output(), /👋 The page closes the window\n/);
  assert.match(app.output(), /👋 Tivra ended\n/);
});
