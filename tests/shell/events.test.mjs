// The core's events in the desktop window: a burst emitted from a worker thread reaches the
// page's listener whole and in order, and nothing more once it stops listening.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, test } from "node:test";
import { launchApp, waitFor } from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

const reports = (event) =>
  [...app.output().matchAll(new RegExp(`PROBE ${event} (.*)\n`, "g"))].map((m) => m[1]);

test("a burst of events from a worker thread arrives whole and in order in WebKit", async () => {
  const dir = execFileSync("mktemp", ["-d", "/tmp/tivra-events-XXXXXX"]).toString().trim();
  const probe = join(dir, "probe.js");
  const count = 3000;
  writeFileSync(
    probe,
    `window.__TIVRA_PROBE__ = ${JSON.stringify({ count })};\n` +
      readFileSync(new URL("./probes/events.js", import.meta.url), "utf8"),
  );
  app = await launchApp({ probeScript: probe });
  const received = await waitFor("the burst", () => {
    assert.deepEqual(reports("failed"), [], app.output());
    return reports("received")[0];
  });
  assert.deepEqual(JSON.parse(received), { count, wrong: -1 });
  const after = await waitFor("the burst after unlisten", () => reports("after")[0]);
  assert.equal(Number(after), count);
});
