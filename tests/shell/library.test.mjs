// The library choice in the desktop window: the Library page switches Tivra to a team's
// PostgreSQL server (the private one the test run starts) and back to this computer's file,
// and the start page shows each library's competitions in turn.
import assert from "node:assert/strict";
import { after, test } from "node:test";
import { launchApp, probeDone, tempFolder, writeProbe } from "./app.mjs";

let app;

after(async () => {
  await app?.stop();
});

const server = process.env.TIVRA_PG_URL;

test("the Library page switches the window to the team server and back", {
  skip: server ? false : "no PostgreSQL test server (TIVRA_PG_URL)",
}, async () => {
  const url = new URL(server);
  const probe = writeProbe(tempFolder("library"), "library", {
    host: url.hostname,
    port: Number(url.port || 5432),
    database: url.pathname.slice(1),
    user: decodeURIComponent(url.username),
    url: server,
  });
  app = await launchApp({ probeScript: probe });
  const shown = JSON.parse(await probeDone(app, "the library switches", 120_000));
  assert.deepEqual(shown, {
    before: ["Home League"],
    serverFirst: [],
    server: ["Team League"],
    back: ["Home League"],
  });
});
