// The Debian package that `make package` builds: what it holds, what it depends on, the
// validators of its desktop files, and an install, start and removal on this machine.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { chmodSync, copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { BUILD_DIR, closeWindow, launchApp, waitForPaintedPage, x } from "../shell/app.mjs";

const APP_ID = "com.tivra.tivra-desk";
const VERSION = readFileSync(join(BUILD_DIR, "CMakeCache.txt"), "utf8").match(
  /^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m,
)[1];
const DEB = join(BUILD_DIR, `tivra_${VERSION}_amd64.deb`);
const ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512];

// Runs a program and answers { status, out } with both output streams together.
function run(cmd, args, options = {}) {
  const r = spawnSync(cmd, args, { encoding: "utf8", ...options });
  if (r.error) throw r.error;
  return { status: r.status, out: `${r.stdout ?? ""}${r.stderr ?? ""}` };
}

let unpacked;

before(() => {
  assert.ok(existsSync(DEB), `${DEB} was not built`);
  unpacked = mkdtempSync(join(tmpdir(), "tivra-deb-"));
  x("dpkg-deb", "-x", DEB, unpacked);
});

after(() => {
  if (unpacked) rmSync(unpacked, { recursive: true, force: true });
});

test("the package holds the application, its desktop files and nothing else", () => {
  const files = x("dpkg-deb", "-c", DEB)
    .split("\n")
    .filter((line) => !line.startsWith("d"))
    .map((line) => line.split(/\s+/).slice(5).join(" ").replace(/^\./, ""))
    .sort();
  const expected = [
    "/usr/bin/tivra",
    `/usr/share/applications/${APP_ID}.desktop`,
    `/usr/share/metainfo/${APP_ID}.metainfo.xml`,
    `/usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg`,
    ...ICON_SIZES.map((n) => `/usr/share/icons/hicolor/${n}x${n}/apps/${APP_ID}.png`),
    "/usr/share/man/man1/tivra.1.gz",
    "/usr/share/doc/tivra/changelog.gz",
    "/usr/share/doc/tivra/copyright",
  ].sort();
  assert.deepEqual(files, expected);

  // Every PNG is drawn at the size its folder names (read from the PNG header).
  for (const n of ICON_SIZES) {
    const png = readFileSync(join(unpacked, `usr/share/icons/hicolor/${n}x${n}/apps/${APP_ID}.png`));
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [n, n], `${n}x${n} icon`);
  }
  // The executable is stripped: no symbol table, no debugging sections.
  const sections = x("readelf", "-S", "-W", join(unpacked, "usr/bin/tivra"));
  assert.doesNotMatch(sections, /\.symtab|\.debug_/);
});

test("the control fields name the version and every run-time dependency", () => {
  const field = (name) => x("dpkg-deb", "-f", DEB, name);
  assert.equal(field("Package"), "tivra");
  assert.equal(field("Version"), VERSION);
  assert.equal(field("Architecture"), "amd64");
  assert.equal(field("Section"), "video");
  const depends = field("Depends")
    .split(",")
    .map((d) => d.trim().split(/[\s(]/)[0]);
  for (const wanted of [
    // found by dpkg-shlibdeps in the executable
    "libc6",
    "libstdc++6",
    "libgtk-3-0",
    "libwebkit2gtk-4.1-0",
    "libglib2.0-0",
    "libsoup-3.0-0",
    "libmicrohttpd12",
    "libsqlite3-0",
    "libbrotli1",
    // run beside it, never linked
    "ffmpeg",
    "gstreamer1.0-plugins-base",
    "gstreamer1.0-plugins-good",
    "gstreamer1.0-plugins-bad",
    "gstreamer1.0-libav",
    "libgl1-mesa-dri",
    "fonts-liberation",
    "fonts-noto-color-emoji",
  ]) {
    assert.ok(depends.includes(wanted), `Depends lacks ${wanted}: ${depends.join(", ")}`);
  }
  assert.deepEqual(
    depends.filter((d) => d.endsWith("-dev")),
    [],
  );
});

test("the desktop entry, the AppStream metadata and the package pass their validators", () => {
  const desktop = join(unpacked, `usr/share/applications/${APP_ID}.desktop`);
  const checks = [
    ["desktop-file-validate", [desktop]],
    ["appstreamcli", ["validate", "--no-net", join(unpacked, `usr/share/metainfo/${APP_ID}.metainfo.xml`)]],
  ];
  for (const [cmd, args] of checks) {
    const r = run(cmd, args);
    console.log(`${cmd}:\n${r.out}`);
    assert.equal(r.status, 0, `${cmd} failed:\n${r.out}`);
    assert.doesNotMatch(r.out, /\berror\b|^E:|^W:/m, `${cmd} complained:\n${r.out}`);
  }
  const lintian = run("lintian", ["--allow-root", "--display-info", DEB]);
  console.log(`lintian:\n${lintian.out}`);
  assert.doesNotMatch(lintian.out, /^E: /m, `lintian reports errors:\n${lintian.out}`);
});

test("the desktop entry offers to open every video type the add-video dialog offers", () => {
  const entry = readFileSync(join(unpacked, `usr/share/applications/${APP_ID}.desktop`), "utf8");
  assert.match(entry, /^Exec=tivra %F$/m);
  assert.match(entry, /^Name=Tivra$/m);
  assert.match(entry, /^GenericName=Competition Analysis$/m);
  assert.match(entry, /^Categories=AudioVideo;Video;Sports;$/m);
  const offered = entry.match(/^MimeType=(.*)$/m)[1].split(";").filter(Boolean);
  // The system's MIME database decides which type a file manager sees for each extension.
  const globs = readFileSync("/usr/share/mime/globs2", "utf8");
  for (const ext of ["mp4", "mov", "mkv", "avi", "m4v"]) {
    const types = [...globs.matchAll(new RegExp(`^\\d+:([^:]+):\\*\\.${ext}$`, "gm"))].map(
      (m) => m[1],
    );
    assert.ok(types.length > 0, `no MIME type for .${ext}`);
    for (const type of types) assert.ok(offered.includes(type), `.${ext} (${type}) not offered`);
  }
});

// Installs the package with apt, starts the installed program, and removes the package again,
// also when a step fails. A machine that already has Tivra installed is left alone.
test("apt installs it, /usr/bin/tivra paints the projects page, apt removes every file", async (t) => {
  if (process.getuid() !== 0) return t.skip("installing a package needs root");
  const isInstalled = () =>
    run("dpkg-query", ["-W", "-f=${Status}", "tivra"]).out.includes("install ok installed");
  if (isInstalled()) return t.skip("a tivra package is already installed here; it is left alone");
  const apt = (...args) => {
    const r = run("apt-get", ["-y", "-q", "-o", "DPkg::Lock::Timeout=300", ...args], {
      env: { ...process.env, DEBIAN_FRONTEND: "noninteractive" },
    });
    assert.equal(r.status, 0, `apt-get ${args.join(" ")} failed:\n${r.out}`);
  };
  // apt reads the file as its own unprivileged user: give it a folder it can enter.
  const folder = mkdtempSync(join(tmpdir(), "tivra-apt-"));
  chmodSync(folder, 0o755);
  const deb = join(folder, `tivra_${VERSION}_amd64.deb`);
  copyFileSync(DEB, deb);
  let installed = [];
  let app;
  try {
    apt("install", "--no-install-recommends", deb);
    installed = x("dpkg", "-L", "tivra").split("\n");
    assert.ok(installed.includes("/usr/bin/tivra"));

    app = await launchApp({ exe: "/usr/bin/tivra" });
    await waitForPaintedPage(app.windowId, "package-projects.png");
    const exited = new Promise((r) => app.child.once("exit", r));
    closeWindow(app.windowId);
    await exited;
  } finally {
    await app?.stop();
    if (app) rmSync(app.home, { recursive: true, force: true });
    run("apt-get", ["-y", "-q", "-o", "DPkg::Lock::Timeout=300", "remove", "tivra"], {
      env: { ...process.env, DEBIAN_FRONTEND: "noninteractive" },
    });
    rmSync(folder, { recursive: true, force: true });
  }
  assert.equal(isInstalled(), false);
  const left = installed.filter((f) => {
    if (!existsSync(f)) return false;
    return !x("stat", "-c", "%F", f).startsWith("directory");
  });
  assert.deepEqual(left, []);
});
