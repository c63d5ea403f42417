// The core's events in the desktop window: a burst emitted from a worker thread reaches the
// page's listener whole and in order, and nothing more once it stops listening.
import assert from "node:assert/strict";
import { after, test } from "node:test";
import { launchApp, tempFolder, waitFor, writeProbe } from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

const reports = (event) => app.reports(event);

test("a burst of events from a worker thread arrives whole and in order in WebKit", async () => {
  const count = 3000;
  const probe = writeProbe(tempFolder("events"), "events", { count });
  app = await launchApp({ probeScript: probe });
  const received = await waitFor("the burst", () => {
    assert.deepEqual(reports("failed"), [], app.output());
    return reports("received")[0];
  });
  assert.deepEqual(JSON.parse(received), { count, wrong: -1 });
  const after = await waitFor("the burst after unlisten", () => reports("after")[0]);
  assert.equal(Number(after), count);
});
