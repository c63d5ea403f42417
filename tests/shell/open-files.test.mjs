// "tivra FILE..." and a second start in the real window under Xvfb, on the test run's own
// session bus: the window opens on the video library with the file in the add dialog, and a
// second start hands its files to the running window instead of opening another.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { BUILD_DIR, launchApp, screenshot, TITLE, waitFor, x } from "./app.mjs";

// Reports every add dialog the page shows: "PROBE dialog <path> | <name> | <file strip>".
const PAGE_SCRIPT = `
new MutationObserver(() => {
  const dialog = document.querySelector('[role="dialog"]');
  const seen = dialog ? [location.pathname, dialog.querySelector("input")?.value, dialog.querySelector(".tv-file-strip")?.textContent].join(" | ") : "";
  if (seen !== window.__probeSeen) {
    window.__probeSeen = seen;
    if (seen) console.log("PROBE dialog " + seen);
  }
}).observe(document, { childList: true, subtree: true, characterData: true, attributes: true });
`;

let app;
let dir;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), "tivra-open-"));
  for (const name of ["Derby Final.mp4", "second half.mkv"]) writeFileSync(join(dir, name), "");
  const probeScript = join(dir, "probe.js");
  writeFileSync(probeScript, PAGE_SCRIPT);
  app = await launchApp({ probeScript, files: [join(dir, "Derby Final.mp4")] });
});

after(async () => {
  await app?.stop();
});

const dialogs = () => [...app.output().matchAll(/PROBE dialog (.*)/g)].map((m) => m[1]);

test("tivra FILE opens the window on the video library with the file in the add dialog", async () => {
  await waitFor("the offered file's dialog", () => dialogs().length > 0, 30_000);
  assert.deepEqual(dialogs(), ["/videos | Derby Final | 📁 Derby Final.mp4"]);
  screenshot("shell-offered-file.png");
});

test("a second start hands its files to the running window and ends", async () => {
  // Started in the files' folder with a relative name: the running window gets the full path.
  const second = spawnSync(join(BUILD_DIR, "core/tivra"), ["second half.mkv"], {
    cwd: dir,
    env: app.env,
    encoding: "utf8",
    timeout: 20_000,
  });
  assert.equal(second.status, 0, second.stdout + second.stderr);
  assert.match(second.stdout, /📨 Tivra is already running: 1 file\(s\) handed to its window/);
  assert.doesNotMatch(second.stdout, /Video server/);
  assert.equal(x("xdotool", "search", "--name", `^${TITLE}$`).split("\n").length, 1);
  await waitFor("the hand-over in the running window", () =>
    app.output().includes("📨 Files handed over by a new start: 1"),
  );
});
