// A highlight export in the desktop window: the page hears the core's progress events through
// the web view while FFmpeg works, in order and rising, and then gets the export's report.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { launchApp, OUTPUT_DIR, waitFor } from "./app.mjs";

let app;

after(async () => {
  if (app) {
    mkdirSync(OUTPUT_DIR, { recursive: true });
    writeFileSync(join(OUTPUT_DIR, "shell-export.log"), app.output());
  }
  await app?.stop();
});

test("an export in the window reports its progress to the page, then its result", async () => {
  const dir = mkdtempSync(join(tmpdir(), "tivra-export-"));
  const video = join(dir, "match.mp4");
  execFileSync("ffmpeg", [
    ...["-v", "error", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=20"],
    ...["-f", "lavfi", "-i", "sine=frequency=440:duration=20"],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", video],
  ]);
  const output = join(dir, "highlight.mp4");
  const probeScript = join(dir, "export-probe.js");
  writeFileSync(
    probeScript,
    `window.addEventListener("load", async () => {
      const log = (...parts) => console.log("PROBE", ...parts);
      const unlisten = window.__TIVRA_LISTEN__("export_progress", (p) =>
        log("progress", p.fraction.toFixed(4), p.stage, JSON.stringify(p.timeLeft)));
      try {
        const report = await window.__TIVRA_IPC__("export_highlight", {
          clips: [
            { video_path: ${JSON.stringify(video)}, start: 1, end: 9, note: "" },
            { video_path: ${JSON.stringify(video)}, start: 12, end: 19.5, note: "" },
          ],
          outputPath: ${JSON.stringify(output)},
          includeNotes: false,
          exportQuality: "source",
          engine: "single-pass",
        });
        // Events emitted before the answer arrive before it.
        log("done", JSON.stringify(report));
      } catch (e) {
        log("failed", String(e));
      }
      unlisten();
    });`,
  );
  app = await launchApp({ probeScript });
  const lines = () => [...app.output().matchAll(/PROBE (.*)$/gm)].map((m) => m[1]);
  const done = await waitFor(
    "the export's answer",
    () => lines().find((l) => l.startsWith("done") || l.startsWith("failed")),
    120_000,
  );
  assert.match(done, /^done "✅ Export completed successfully: /, app.output());
  assert.ok(existsSync(output));

  const events = lines()
    .filter((l) => l.startsWith("progress"))
    .map((l) => {
      const [, fraction, stage, timeLeft] = l.match(/^progress (\S+) (\S+) (.*)$/);
      return { fraction: Number(fraction), stage, timeLeft: JSON.parse(timeLeft) };
    });
  assert.ok(events.length >= 3, `only ${events.length} progress events`);
  // In the order emitted: the fraction never goes back, and the last one is the whole job.
  for (let i = 1; i < events.length; i++) {
    assert.ok(events[i].fraction >= events[i - 1].fraction, JSON.stringify(events));
  }
  assert.equal(events.at(-1).fraction, 1);
  assert.ok(
    events.some((e) => e.fraction > 0 && e.fraction < 1),
    "no event from the middle of the work",
  );
  // A time left is estimated after a second of progress, so a fast machine may finish first.
  for (const e of events) {
    assert.ok(e.timeLeft === "" || /^about .+ left$/.test(e.timeLeft), JSON.stringify(events));
  }
});
