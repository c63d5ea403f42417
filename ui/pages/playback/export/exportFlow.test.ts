import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { clip } from "../model/testClips";
import {
  type ExportCanceller,
  type ExportDeps,
  type ExportProgress,
  exportEngineFor,
  exportHighlight,
  readProgressEvent,
} from "./exportFlow";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const REPORT = "✅ Export completed successfully: /out/highlight.mp4\n🎞️ Quality: 1080p";

// A core whose export answers after `exportMs` (or fails with `exportError`); `emit` sends a
// progress event to the page's listeners, and a cancel fails the running export as the core
// does.
function setUp({
  savePath = "/out/highlight.mp4" as string | null,
  exportMs = 0,
  exportError = null as string | null,
  bookmarkMs = 0,
  startsAfterMs = 0,
} = {}) {
  const events: string[] = [];
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  const progress: string[] = [];
  const listeners = new Set<(payload: unknown) => void>();
  let running: ((error: string) => void) | null = null;
  const deps: ExportDeps = {
    call: async (cmd, args) => {
      calls.push({ cmd, args });
      if (cmd === "resolve_security_bookmark") {
        if (bookmarkMs) await new Promise((resolve) => setTimeout(resolve, bookmarkMs));
        if (String(args.bookmark).startsWith("lost")) throw "bookmark is stale";
        return `/resolved/${args.bookmark}`;
      }
      if (cmd === "cancel_export") {
        if (!running) return false;
        running("Export cancelled.");
        return true;
      }
      // The command may wait for the one before it: until then a cancel finds nothing running.
      if (startsAfterMs) await new Promise((resolve) => setTimeout(resolve, startsAfterMs));
      return new Promise((resolve, reject) => {
        running = reject;
        setTimeout(() => {
          running = null;
          if (exportError) reject(exportError);
          else resolve(REPORT);
        }, exportMs);
      });
    },
    notify: (message) => events.push(`message: ${message}`),
    log: (label) => events.push(`log: ${label}`),
    saveDialog: async (options) => {
      events.push(`save dialog: ${options.title}`);
      return savePath;
    },
    listen: (event, handler) => {
      expect(event).toBe("export_progress");
      listeners.add(handler);
      return () => listeners.delete(handler);
    },
    wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  };
  const emit = (payload: unknown) => {
    for (const listener of listeners) listener(payload);
  };
  const report = (p: ExportProgress) =>
    progress.push(
      p.exporting
        ? `${p.progress}%${p.timeLeft ? ` ${p.timeLeft}` : ""}${p.cancelling ? " cancelling" : ""}`
        : "idle",
    );
  return { deps, events, calls, progress, report, emit, listeners };
}

const shown = [
  { ...clip("b", 2, "v2", 4, 6.5), note: "Press", video_bookmark: "/v2.mp4" },
  { ...clip("a", 1, "v1", 1, 2), note: null },
  { ...clip("c", 1, "v2", 8, 9), note: "", video_bookmark: "/v2.mp4" },
];

describe("exportHighlight", () => {
  it("sends the shown clips in order, shows the core's progress and time left, 100, then the report", async () => {
    const { deps, events, calls, progress, report, emit, listeners } = setUp({ exportMs: 6000 });
    const done = exportHighlight(shown, { quality: "source", includeNotes: true }, deps, report);
    await vi.advanceTimersByTimeAsync(0);
    emit({ fraction: 0, stage: "export", timeLeft: "" });
    emit({ fraction: 0.237, stage: "export", timeLeft: "about 1 min 20 s left" });
    emit({ fraction: 0.5, stage: "export", timeLeft: "about 40 s left" });
    emit({ fraction: 0.42, stage: "export", timeLeft: "about 45 s left" });
    emit({ fraction: 0.999, stage: "export", timeLeft: "about 1 s left" });
    await vi.advanceTimersByTimeAsync(6000);
    expect(progress).toEqual([
      "0%",
      "0%",
      "23% about 1 min 20 s left",
      "50% about 40 s left",
      "50% about 45 s left",
      "99% about 1 s left",
      "100%",
    ]);
    expect(listeners.size).toBe(0);
    expect(events).toEqual(["save dialog: Save Highlight Video"]);
    await vi.advanceTimersByTimeAsync(499);
    expect(events).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(events.at(-1)).toBe(`message: ${REPORT}`);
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
      engine: "single-pass",
    });
    expect(Object.keys((calls[1].args.clips as object[])[0])).toEqual([
      "video_path",
      "start",
      "end",
      "note",
    ]);
  });

  it("sends each clip's drawings inside it, timed from the clip's start, painted for its video at the quality", async () => {
    const { deps, calls, report } = setUp();
    const painted: string[] = [];
    deps.drawingPicture = async (path, shapes, quality) => {
      painted.push(`${path} ${shapes.length} ${quality}`);
      return `png${painted.length}`;
    };
    const drawing = (id: string, at: number, hold: number) => ({
      id,
      clipId: "b",
      at,
      hold,
      shapes: [
        {
          id: "s",
          kind: "arrow" as const,
          color: "#ff0000",
          width: "medium" as const,
          from: { x: 0, y: 0 },
          to: { x: 1, y: 1 },
        },
      ],
    });
    const drawings = new Map([
      // At the clip's end and past it: not part of the clip.
      ["b", [drawing("d1", 4.5, 3), drawing("d2", 6, 0), drawing("d3", 6.5, 2)]],
      ["gone", [drawing("d4", 1, 1)]],
    ]);
    const done = exportHighlight(
      shown,
      { quality: "720p", includeNotes: false },
      deps,
      report,
      undefined,
      drawings,
    );
    await vi.advanceTimersByTimeAsync(1000);
    await done;
    const clips = calls.at(-1)?.args.clips as { drawings?: unknown }[];
    expect(clips[0].drawings).toEqual([
      { at: 0.5, hold: 3, image: "png1" },
      { at: 2, hold: 0, image: "png2" },
    ]);
    expect(painted).toEqual(["/resolved//v2.mp4 1 720p", "/resolved//v2.mp4 1 720p"]);
    expect(clips[1]).not.toHaveProperty("drawings");
  });

  it("shows 100 for half a second when the core answers at once", async () => {
    const { deps, events, progress, report } = setUp({ exportMs: 200 });
    const done = exportHighlight(shown, { quality: "1080p", includeNotes: false }, deps, report);
    await vi.advanceTimersByTimeAsync(200);
    expect(progress).toEqual(["0%", "100%"]);
    expect(events).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(500);
    await done;
    expect(progress).toEqual(["0%", "100%", "idle"]);
    expect(events.at(-1)).toBe(`message: ${REPORT}`);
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

  it("reports the core's failure at once and closes the box", async () => {
    const { deps, events, progress, report, emit, listeners } = setUp({
      exportMs: 1200,
      exportError: "Failed to cut clip: 2",
    });
    const done = exportHighlight(shown, { quality: "720p", includeNotes: false }, deps, report);
    await vi.advanceTimersByTimeAsync(0);
    emit({ fraction: 0.1, stage: "cut", timeLeft: "" });
    await vi.advanceTimersByTimeAsync(1200);
    await done;
    expect(events.slice(1)).toEqual([
      "log: Export error:",
      "message: Export failed: Failed to cut clip: 2",
    ]);
    expect(progress).toEqual(["0%", "10%", "idle"]);
    expect(listeners.size).toBe(0);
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

describe("cancelling an export", () => {
  it("stops the running export and says so without the failure prefix", async () => {
    const { deps, events, calls, progress, report, emit } = setUp({ exportMs: 60_000 });
    const canceller: ExportCanceller = { cancel: () => {} };
    const done = exportHighlight(
      shown,
      { quality: "720p", includeNotes: false },
      deps,
      report,
      canceller,
    );
    await vi.advanceTimersByTimeAsync(0);
    emit({ fraction: 0.3, stage: "export", timeLeft: "about 40 s left" });
    canceller.cancel();
    canceller.cancel();
    await done;
    expect(calls.map((c) => c.cmd)).toEqual([
      "resolve_security_bookmark",
      "export_highlight",
      "cancel_export",
    ]);
    expect(events.slice(1)).toEqual(["message: Export cancelled."]);
    expect(progress).toEqual([
      "0%",
      "30% about 40 s left",
      "30% about 40 s left cancelling",
      "idle",
    ]);
  });

  it("asks again once the export runs when Cancel came before the core had started it", async () => {
    // Cancel while the bookmarks are resolved: the export is never asked for.
    const early = setUp({ exportMs: 60_000, bookmarkMs: 100 });
    const canceller: ExportCanceller = { cancel: () => {} };
    const first = exportHighlight(
      shown,
      { quality: "720p", includeNotes: false },
      early.deps,
      early.report,
      canceller,
    );
    await vi.advanceTimersByTimeAsync(50);
    canceller.cancel();
    await vi.advanceTimersByTimeAsync(50);
    await first;
    expect(early.calls.map((c) => c.cmd)).toEqual(["resolve_security_bookmark", "cancel_export"]);
    expect(early.events.at(-1)).toBe("message: Export cancelled.");
    expect(early.progress.at(-1)).toBe("idle");

    // Cancel reaches the core before the export has started and changes nothing there; the
    // export's first progress event asks again.
    const queued = setUp({ exportMs: 60_000, startsAfterMs: 1000 });
    const second = exportHighlight(
      shown,
      { quality: "720p", includeNotes: false },
      queued.deps,
      queued.report,
      canceller,
    );
    await vi.advanceTimersByTimeAsync(10);
    canceller.cancel();
    await vi.advanceTimersByTimeAsync(1000);
    queued.emit({ fraction: 0, stage: "export", timeLeft: "" });
    await second;
    expect(queued.calls.map((c) => c.cmd)).toEqual([
      "resolve_security_bookmark",
      "export_highlight",
      "cancel_export",
      "cancel_export",
    ]);
    expect(queued.events.at(-1)).toBe("message: Export cancelled.");
  });

  it("does nothing once the export has ended", async () => {
    const { deps, calls, report } = setUp();
    const canceller: ExportCanceller = { cancel: () => {} };
    const done = exportHighlight(
      shown,
      { quality: "720p", includeNotes: false },
      deps,
      report,
      canceller,
    );
    await vi.advanceTimersByTimeAsync(1000);
    await done;
    canceller.cancel();
    expect(calls.map((c) => c.cmd)).not.toContain("cancel_export");
  });
});

describe("readProgressEvent", () => {
  it.each([
    [{ fraction: 0.5, stage: "export", timeLeft: "about 5 s left" }, 0.5, "about 5 s left"],
    [{ fraction: 1.2, stage: "join" }, 1, ""],
    [{ fraction: -0.1, stage: "cut", timeLeft: 3 }, 0, ""],
    [{ fraction: "0.5" }, null, null],
    [{ fraction: Number.NaN }, null, null],
    [null, null, null],
    ["0.5", null, null],
  ])("reads %j", (payload, fraction, timeLeft) => {
    const event = readProgressEvent(payload);
    if (fraction === null) {
      expect(event).toBeNull();
    } else {
      expect(event).toMatchObject({ fraction, timeLeft });
    }
  });
});

describe("exportEngineFor", () => {
  it("copies untouched video only at the source size with nothing burned in", () => {
    const noted = [{ note: "" }, { note: "Press" }];
    const plain = [{ note: null }, { note: "  " }];
    const cases = [
      { shown: noted, quality: "source", includeNotes: false, engine: "fast" },
      { shown: plain, quality: "source", includeNotes: true, engine: "fast" },
      { shown: noted, quality: "source", includeNotes: true, engine: "single-pass" },
      { shown: plain, quality: "1080p", includeNotes: false, engine: "single-pass" },
      { shown: plain, quality: "720p", includeNotes: false, engine: "single-pass" },
    ] as const;
    for (const { shown, quality, includeNotes, engine } of cases) {
      expect(exportEngineFor(shown, { quality, includeNotes }), `${quality} ${includeNotes}`).toBe(
        engine,
      );
    }
  });
});
