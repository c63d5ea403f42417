// Timeline files in the desktop window's web view (WebKit): its XML parser refuses entities
// that expand or reach outside, reads a written file back as it was, and the core refuses a
// file that no dialog answered; a timeline exported through the native save dialog is imported
// through the native open dialog.
import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { after, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import {
  launchApp,
  makeVideo,
  screenshot,
  sleep,
  tempFolder,
  waitFor,
  writeProbe,
  x,
} from "./app.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));
const fixtures = join(root, "tests/fixtures/timelines");
let app;

after(async () => {
  await app?.stop();
});

const reportsOf = (event) => app.reports(event).map((value) => JSON.parse(value));

const newestTitled = (title) => {
  try {
    return x("xdotool", "search", "--onlyvisible", "--name", `^${title}$`).split("\n").at(-1);
  } catch {
    return null;
  }
};

// Presses OK in the message box (titled with the product's name) and waits for it to go.
async function closeMessage() {
  await keys("Tivra", "Return");
  await waitFor("the message box to close", () => !newestTitled("Tivra"));
}

// Types into the newest visible window with this exact title.
async function keys(title, ...sequence) {
  const id = await waitFor(`the window "${title}"`, () => newestTitled(title));
  x("xdotool", "windowfocus", "--sync", id);
  for (const step of sequence) {
    if (step.type !== undefined) x("xdotool", "type", "--delay", "20", step.type);
    else x("xdotool", "key", "--clearmodifiers", step);
    await sleep(150);
  }
}

// The reader and writer as one classic script defining TivraExchange (as the browser tests
// build it).
async function exchangeBundle() {
  const require = createRequire(join(root, "ui/package.json"));
  const { build } = await import(pathToFileURL(require.resolve("vite")).href);
  const output = await build({
    configFile: false,
    root: join(root, "ui"),
    logLevel: "silent",
    build: {
      write: false,
      minify: false,
      lib: {
        entry: join(root, "tests/e2e/exchangeEntry.ts"),
        formats: ["iife"],
        name: "TivraExchange",
        fileName: () => "exchange.js",
      },
    },
  });
  const outputs = Array.isArray(output) ? output : [output];
  return outputs.flatMap((o) => o.output).find((chunk) => chunk.type === "chunk").code;
}

const DOCTYPE_REFUSED =
  "The file declares a document type (<!DOCTYPE>), which timeline files never do; it was not read, to keep its entities from expanding or reaching other files.";

test("WebKit's parser refuses entity files, reads written files back, and unchosen paths stay shut", async () => {
  const names = ["billion-laughs.xml", "external-entity.xml", "coded-match.xml", "not-xml.csv"];
  const files = Object.fromEntries(
    names.map((name) => [name, readFileSync(join(fixtures, name), "utf8")]),
  );
  files["bom-crlf.xml"] = `\uFEFF${files["coded-match.xml"].replaceAll("\n", "\r\n")}`;
  const dir = join(root, "test-output");
  const probe = join(dir, "timeline-files-probe.js");
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ files, path: "/etc/hostname" })};\n` +
      `${await exchangeBundle()}\n` +
      readFileSync(new URL("./probes/timeline-files.js", import.meta.url), "utf8"),
  );
  app = await launchApp({ probeScript: probe });
  const reports = reportsOf;
  await waitFor("the probe's answers", () => {
    assert.deepEqual(reports("failed"), [], app.output());
    return reports("unchosen").length > 0;
  });

  const read = Object.fromEntries(reports("read").map((r) => [r.name, r]));
  for (const name of ["billion-laughs.xml", "external-entity.xml"]) {
    assert.deepEqual(read[name].result, { ok: false, message: DOCTYPE_REFUSED }, name);
  }
  assert.equal(read["not-xml.csv"].result.ok, false);
  const match = read["coded-match.xml"].result;
  assert.equal(match.ok, true);
  assert.deepEqual(
    match.timeline.instances.map((i) => [i.code, i.start, i.end, i.note]),
    [
      ["Attack", 2.84, 8.84, "great run on the left"],
      ["Corner", 10.5, 14.25, "near post, header"],
      ["Attack", 20, 26.001, ""],
    ],
  );
  assert.deepEqual(read["bom-crlf.xml"].result, match);

  const [back] = reports("roundtrip");
  assert.deepEqual(back.timeline.instances, [
    {
      id: "1",
      code: 'Tom & "Jerry" <b>',
      start: 0.001,
      end: 3599.999,
      note: "هجمة 🎯\nline two",
      labels: [{ group: "Outcome", text: "Goal" }],
    },
  ]);
  assert.deepEqual(back.timeline.rows, [
    { code: 'Tom & "Jerry" <b>', sortOrder: 1, color: "#3B82F6" },
  ]);
  assert.deepEqual(reports("unchosen"), [
    { error: "This file was not chosen in an open dialog: /etc/hostname" },
  ]);
});

test("a timeline saved through the native save dialog is imported through the open dialog", async () => {
  await app?.stop();
  const dir = tempFolder("timeline");
  const videoPath = join(dir, "final.mp4");
  makeVideo(videoPath, { seconds: 8, size: "320x180", audio: false });
  const goOn = join(dir, "go-on");
  const probe = writeProbe(dir, "timeline-window", { videoPath, goOn });
  app = await launchApp({ probeScript: probe });
  const failed = () => assert.deepEqual(reportsOf("failed"), [], app.output());

  const target = join(dir, "final timeline.xml");
  await waitFor("the export", () => failed() || reportsOf("exporting").length > 0);
  await keys("Export Timeline", "ctrl+a", { type: target }, "Return");
  await waitFor("the written file", () => existsSync(target));
  await closeMessage();
  writeFileSync(goOn, "");
  assert.match(
    readFileSync(target, "utf8"),
    /<label><group>Outcome &amp; more<\/group><text>Goal ⚽<\/text><\/label>\n\s*<free_text>Run &amp; &lt;shot&gt; &quot;wide&quot; 🎯<\/free_text>/,
  );

  await waitFor("the import", () => failed() || reportsOf("importing").length > 0);
  await keys("Import Timeline", "ctrl+l", { type: target });
  // The location field's completion must settle before Return opens the file.
  await sleep(500);
  await keys("Import Timeline", "Return");
  await waitFor("the preview", () => failed() || reportsOf("preview").length > 0);
  screenshot("shell-timeline-import.png");
  assert.match(reportsOf("preview")[0], /2 clips will be added to this video\./);
  assert.match(reportsOf("preview")[0], /New clip types \(1\):Press/);
  assert.match(reportsOf("preview")[0], /1 label will be attached to the new clips\./);
  const stored = await waitFor("the stored clips", () => failed() || reportsOf("stored")[0]);
  await closeMessage();
  assert.deepEqual(stored.v2, stored.v1);
  assert.equal(stored.v2.length, 2);
  assert.equal(stored.v2[0].labels, "Goal ⚽");
});
