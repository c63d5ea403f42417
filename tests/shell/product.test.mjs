// What ships is the product only: the development server's half of the page's plumbing (its
// token, its event stream) and the window tests' probe command are built into their own
// executables, never into tivra.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { BUILD_DIR } from "./app.mjs";

const holds = (file, text) => readFileSync(join(BUILD_DIR, file)).includes(Buffer.from(text));

test("tivra holds neither the development server's transport nor the probe's command", () => {
  const cases = [
    ["tivra-devtoken", "devserver/tivra-devserver"],
    ["X-Tivra-Since", "devserver/tivra-devserver"],
    ["probe_emit", "core/tivra-shell-probe"],
  ];
  for (const [text, home] of cases) {
    assert.ok(holds(home, text), `${home} holds ${text}`);
    assert.ok(!holds("core/tivra", text), `tivra holds ${text}`);
  }
});
