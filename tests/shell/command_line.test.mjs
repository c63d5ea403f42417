// `tivra --version` and `tivra --help` answer on the terminal and exit without a window: they
// run here with no display at all, where opening a window would fail.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { BUILD_DIR } from "./app.mjs";

const VERSION = readFileSync(join(BUILD_DIR, "CMakeCache.txt"), "utf8").match(
  /^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m,
)[1];

test("the command line prints help, the version or an error and exits without a window", () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const cases = [
    {
      args: ["--version"],
      status: 0,
      out: new RegExp(`^Tivra ${VERSION.replaceAll(".", "\\.")}\\n$`),
    },
    { args: ["-V"], status: 0, out: /^Tivra / },
    { args: ["--help"], status: 0, out: /^Usage: tivra .*\n[\s\S]*--version/ },
    { args: ["-h", "--version"], status: 0, out: /^Usage: tivra / },
    {
      args: ["--frobnicate"],
      status: 2,
      err: /^tivra: unknown option '--frobnicate'\nTry 'tivra --help'/,
    },
  ];
  for (const c of cases) {
    const r = spawnSync(join(BUILD_DIR, "core/tivra"), c.args, {
      env,
      encoding: "utf8",
      timeout: 10_000,
    });
    const shown = `tivra ${c.args.join(" ")}: ${r.status} ${JSON.stringify(r.stdout)} ${JSON.stringify(r.stderr)}`;
    assert.equal(r.status, c.status, shown);
    assert.match(r.stdout, c.out ?? /^$/, shown);
    assert.match(r.stderr, c.err ?? /^$/, shown);
  }
});
