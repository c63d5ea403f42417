// The SQL and dialog bridges in the real window under Xvfb: a page script sends statements
// and opens dialogs one after another; the test answers each native dialog with the keyboard
// and reads the page's answers from its console output.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { launchApp, screenshot, sleep, waitFor, x } from "./app.mjs";

const PAGE_SCRIPT = `
window.addEventListener("load", async () => {
  const call = window.__TIVRA_IPC__;
  const log = (...parts) => console.log("PROBE", ...parts);
  const show = (v) => JSON.stringify(v);
  try {
    const db = await call("plugin:sql|load", { db: "sqlite:tivra-desk.db" });
    await call("plugin:sql|execute", { db, query: "CREATE TABLE IF NOT EXISTS t (a REAL, b TEXT)", values: [] });
    log("execute", show(await call("plugin:sql|execute", { db, query: "INSERT INTO t (a, b) VALUES ($1, $2)", values: [2.5, null] })));
    log("select", show(await call("plugin:sql|select", { db, query: "SELECT a, b FROM t", values: [] })));

    const first = confirm("Continue?");
    log("confirm gives a promise", first instanceof Promise);
    log("confirm", await first);
    log("confirm", await confirm("Continue again?"));

    log("prompt", show(prompt("Playlist name?", "Highlights")));

    const open = { multiple: false, directory: false, filters: [{ name: "Video", extensions: ["mp4", "mov", "mkv", "avi", "m4v"] }] };
    log("open", show(await call("plugin:dialog|open", { options: open })));
    log("open", show(await call("plugin:dialog|open", { options: open })));
    const save = { title: "Save Highlight Video", defaultPath: "highlight.mp4", filters: [{ name: "MP4 Video", extensions: ["mp4"] }] };
    log("save", show(await call("plugin:dialog|save", { options: save })));
    log("save typed", show(await call("plugin:dialog|save", { options: save })));
    alert("Probe notice");
    log("after alert");
    log("message", await call("plugin:dialog|message", { message: "Delete this clip?", title: "Probe question", kind: "warning", buttons: "YesNo" }));

  } catch (e) {
    log("failed", String(e));
  }
});
`;

let app;

// The newest visible window with this exact title.
function windowTitled(title) {
  try {
    return x("xdotool", "search", "--onlyvisible", "--name", `^${title}$`).split("\n").at(-1);
  } catch {
    return null;
  }
}

function visibleWindows() {
  return x("xdotool", "search", "--onlyvisible", "--name", "").split("\n");
}

async function keys(title, ...sequence) {
  const id = await waitFor(`the window "${title}"`, () => windowTitled(title));
  x("xdotool", "windowfocus", "--sync", id);
  for (const step of sequence) {
    if (step.type !== undefined) x("xdotool", "type", "--delay", "20", step.type);
    else x("xdotool", "key", "--clearmodifiers", step);
    await sleep(150);
  }
  return id;
}

const logged = (line) => waitFor(`"PROBE ${line}"`, () => app.output().includes(`PROBE ${line}\n`));

before(async () => {
  const dir = mkdtempSync(join(tmpdir(), "tivra-probe-"));
  const probeScript = join(dir, "dialogs-probe.js");
  writeFileSync(probeScript, PAGE_SCRIPT);
  app = await launchApp({ probeScript });
});

after(async () => {
  await app?.stop();
});

test("a statement through the real bridge creates the database in the configuration folder", async () => {
  await logged("execute [1,1]");
  await logged('select [{"a":2.5,"b":null}]');
  const file = join(app.env.XDG_CONFIG_HOME, "com.tivra.tivra-desk", "tivra-desk.db");
  assert.ok(existsSync(file), file);
  assert.ok(statSync(file).size > 0);
});

test("confirm answers a promise: true for OK, false when cancelled", async () => {
  await logged("confirm gives a promise true");
  await keys("Tivra", "Return");
  await logged("confirm true");
  await keys("Tivra", "Escape");
  await logged("confirm false");
});

test("the input box is titled with the product's name and answers the typed text", async () => {
  await keys("Tivra", "ctrl+a", { type: "Final third" });
  screenshot("shell-dialog-prompt.png");
  await keys("Tivra", "Return");
  await logged('prompt "Final third"');
});

test("file dialogs answer null when cancelled and the chosen path otherwise", async () => {
  // ASCII only: xdotool cannot always type other letters into the dialog under Xvfb.
  const video = join(app.home, "Match 1.MP4");
  writeFileSync(video, "");
  await keys("Open File", "Escape");
  await logged("open null");
  await keys("Open File", "ctrl+l", { type: video });
  screenshot("shell-dialog-open.png");
  await keys("Open File", "Return");
  await logged(`open ${JSON.stringify(video)}`);

  // Saving over an existing file asks first; the question is a window of its own.
  const target = join(app.home, "highlight.mp4");
  writeFileSync(target, "old");
  const shown = visibleWindows();
  await keys("Save Highlight Video", "ctrl+a", { type: target }, "Return");
  const question = await waitFor("the overwrite question", () =>
    visibleWindows().find((id) => !shown.includes(id)),
  );
  await sleep(300);
  screenshot("shell-dialog-save-overwrite.png");
  assert.ok(!app.output().includes("PROBE save"), "answered before the overwrite question");
  x("xdotool", "windowfocus", "--sync", question);
  x("xdotool", "key", "--clearmodifiers", "alt+r");
  await logged(`save ${JSON.stringify(target)}`);
});

test("a name saved without an extension gets .mp4, and replacing a file by that name asks first", async () => {
  const target = join(app.home, "clips.mp4");
  writeFileSync(target, "old");
  const chooser = await keys(
    "Save Highlight Video",
    "ctrl+a",
    { type: join(app.home, "clips") },
    "Return",
  );
  // The chooser saw "clips", which does not exist: the question about clips.mp4 is ours.
  await keys("Tivra", "alt+c");
  // Cancel opens a new chooser on the full name; saving it now asks the chooser's way.
  const again = await waitFor("the chooser again", () => {
    const id = windowTitled("Save Highlight Video");
    return id && id !== chooser ? id : null;
  });
  await sleep(300);
  const shown = visibleWindows();
  x("xdotool", "windowfocus", "--sync", again);
  x("xdotool", "key", "--clearmodifiers", "Return");
  const question = await waitFor("the overwrite question", () =>
    visibleWindows().find((id) => !shown.includes(id)),
  );
  await sleep(300);
  assert.ok(!app.output().includes("PROBE save typed"), "answered before the questions");
  x("xdotool", "windowfocus", "--sync", question);
  x("xdotool", "key", "--clearmodifiers", "alt+r");
  await logged(`save typed ${JSON.stringify(target)}`);
});

test("the message box does not wait; a native message dialog answers its pressed button", async () => {
  await logged("after alert");
  // Both are up at once: the page went on while the message box was still shown.
  const question = await waitFor("the question", () => windowTitled("Probe question"));
  assert.ok(windowTitled("Tivra"), "the message box is still shown");
  await sleep(300);
  screenshot("shell-dialog-message.png");
  await keys("Probe question", "Return");
  await logged("message Yes");
  await waitFor("the question to close", () => windowTitled("Probe question") !== question);
  await keys("Tivra", "Return");
  await waitFor("the message box to close", () => !windowTitled("Tivra"));
});
