import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { clip } from "../model/testClips";
import { type ExportDeps, type ExportProgress, exportHighlight } from "./exportFlow";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

// The core answers the export after `exportMs`, or fails with `exportError`.
function setUp({
  savePath = "/out/highlight.mp4" as string | null,
  exportMs = 0,
  exportError = null as string | null,
} = {}) {
  const events: string[] = [];
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  const progress: string[] = [];
  const deps: ExportDeps = {
    call: async (cmd, args) => {
      calls.push({ cmd, args });
      if (cmd === "resolve_security_bookmark") {
        if (String(args.bookmark).startsWith("lost")) throw "bookmark is stale";
        return `/resolved/${args.bookmark}`;
      }
      await new Promise((resolve) => setTimeout(resolve, exportMs));
      if (exportError) throw exportError;
      return "✅ Export completed successfully: /out/highlight.mp4\n🎞️ Quality: 1080p";
    },
    notify: (message) => events.push(`message: ${message}`),
    log: (label) => events.push(`log: ${label}`),
    saveDialog: async (options) => {
      events.push(`save dialog: ${options.title}`);
      return savePath;
    },
    setInterval: (tick, ms) => setInterval(tick, ms),
    clearInterval: (timer) => clearInterval(timer as ReturnType<typeof setInterval>),
    wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  };
  const report = (p: ExportProgress) => progress.push(p.exporting ? `${p.progress}%` : "idle");
  return { deps, events, calls, progress, report };
}

const shown = [
  { ...clip("b", 2, "v2", 4, 6.5), note: "Press", video_bookmark: "/v2.mp4" },
  { ...clip("a", 1, "v1", 1, 2), note: null },
  { ...clip("c", 1, "v2", 8, 9), note: "", video_bookmark: "/v2.mp4" },
];

describe("exportHighlight", () => {
  it("sends the shown clips in order and shows the climbing bar, 100, then the report", async () => {
    const { deps, events, calls, progress, report } = setUp({ exportMs: 6000 });
    const done = exportHighlight(shown, { quality: "source", includeNotes: true }, deps, report);
    await vi.advanceTimersByTimeAsync(6000);
    expect(progress).toEqual([
      "0%",
      "10%",
      "20%",
      "30%",
      "40%",
      "50%",
      "60%",
      "70%",
      "80%",
      "90%",
      "90%",
      "90%",
      "90%",
      "100%",
    ]);
    expect(events).toEqual(["save dialog: Save Highlight Video"]);
    await vi.advanceTimersByTimeAsync(499);
    expect(events).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(events.at(-1)).toBe(
      "message: ✅ Export completed successfully: /out/highlight.mp4\n🎞️ Quality: 1080p",
    );
    expect(progress.at(-1)).toBe("idle");
    // One bookmark lookup for the two clips of the same video.
    expect(calls.map((c) => c.cmd)).toEqual(["resolve_security_bookmark", "export_highlight"]);
    expect(calls[1].args).toEqual({
      clips: [
        { video_path: "/resolved//v2.mp4", start: 4, end: 6.5, note: "Press" },
        { video_path: "/videos/v1.mp4", start: 1, end: 2, note: "" },
        { video_path: "/resolved//v2.mp4", start: 8, end: 9, note: "" },
      ],
      outputPath: "/out/highlight.mp4",
      includeNotes: true,
      exportQuality: "source",
    });
    expect(Object.keys((calls[1].args.clips as object[])[0])).toEqual([
      "video_path",
      "start",
      "end",
      "note",
    ]);
  });

  it("jumps from 0 to 100 when the core answers within half a second", async () => {
    const { deps, progress, report } = setUp({ exportMs: 200 });
    const done = exportHighlight(shown, { quality: "1080p", includeNotes: false }, deps, report);
    await vi.advanceTimersByTimeAsync(1000);
    await done;
    expect(progress).toEqual(["0%", "100%", "idle"]);
  });

  it.each([
    {
      why: "nothing is shown",
      list: [],
      savePath: "/x.mp4",
      events: ["message: No clips to export."],
    },
    {
      why: "the dialog is cancelled",
      list: shown,
      savePath: null,
      events: ["save dialog: Save Highlight Video"],
    },
    {
      why: "the dialog answers no path",
      list: shown,
      savePath: "",
      events: ["save dialog: Save Highlight Video"],
    },
  ])(
    "exports nothing and shows no progress when $why",
    async ({ list, savePath, events: expected }) => {
      const { deps, events, calls, progress, report } = setUp({ savePath });
      await exportHighlight(list, { quality: "1080p", includeNotes: false }, deps, report);
      expect(events).toEqual(expected);
      expect(calls).toEqual([]);
      expect(progress).toEqual([]);
    },
  );

  it("reports the core's failure at once and stops the bar", async () => {
    const { deps, events, progress, report } = setUp({
      exportMs: 1200,
      exportError: "Failed to cut clip: 2",
    });
    const done = exportHighlight(shown, { quality: "720p", includeNotes: false }, deps, report);
    await vi.advanceTimersByTimeAsync(1200);
    await done;
    expect(events.slice(1)).toEqual([
      "log: Export error:",
      "message: Export failed: Failed to cut clip: 2",
    ]);
    expect(progress).toEqual(["0%", "10%", "20%", "idle"]);
    await vi.advanceTimersByTimeAsync(2000);
    expect(progress).toHaveLength(4);
  });

  it("tells about a lost bookmark, then the failure, and sends nothing to the export", async () => {
    const { deps, events, calls, progress, report } = setUp();
    const lost = [shown[1], { ...shown[0], video_bookmark: "lost", video_name: "Final" }];
    await exportHighlight(lost, { quality: "1080p", includeNotes: false }, deps, report);
    expect(events.slice(1)).toEqual([
      "log: Bookmark çözülemedi:",
      'message: "Final" video permission could not be restored. Please delete and add the video again from Video Library.',
      "log: Export error:",
      "message: Export failed: bookmark is stale",
    ]);
    expect(calls.map((c) => c.cmd)).toEqual(["resolve_security_bookmark"]);
    expect(progress).toEqual(["0%", "idle"]);
  });
});
