import { describe, expect, it } from "vitest";
import { clip } from "../model/testClips";
import { runClipsExport } from "./clipsExport";
import type { ExportDeps, ExportProgress } from "./exportFlow";

// A core with files already in the folder; each export reports half-way, then answers.
function setUp(there: string[]) {
  const exported: Record<string, unknown>[] = [];
  const events: string[] = [];
  const percents: number[] = [];
  const listeners = new Set<(payload: unknown) => void>();
  const deps: ExportDeps = {
    call: async (cmd, args) => {
      if (cmd === "file_exists") return there.includes(String(args.path));
      if (cmd === "export_highlight") {
        exported.push(args);
        for (const listener of listeners)
          listener({ fraction: 0.5, stage: "encode", timeLeft: "" });
        return "report";
      }
      throw `unexpected ${cmd}`;
    },
    notify: (message) => events.push(message),
    log: (label, error) => events.push(`${label} ${error}`),
    saveDialog: async () => null,
    listen: (_event, handler) => {
      listeners.add(handler);
      return () => listeners.delete(handler);
    },
    wait: async () => {},
  };
  const report = (p: ExportProgress) => {
    if (p.exporting) percents.push(p.progress);
  };
  return { deps, exported, events, percents, report };
}

describe("one file per clip", () => {
  it("writes each shown clip with a length under its own free name, one bar over all, one report", async () => {
    const shown = [
      { ...clip("a", 1, "v1", 65, 70), note: "Quick break: left/right" },
      { ...clip("z", 2, "v1", 80, 80), note: null },
      { ...clip("b", 1, "v2", 5, 9), note: null },
      { ...clip("c", 1, "v2", 5, 9.5), note: "  " },
    ];
    const { deps, exported, events, percents, report } = setUp(["/reels/03 Attack 00-05.mp4"]);
    await runClipsExport(shown, { quality: "source", includeNotes: true }, "/reels/", deps, report);
    expect(exported.map((e) => [e.outputPath, e.engine])).toEqual([
      ["/reels/01 Attack 01-05 Quick break- left-right.mp4", "single-pass"],
      ["/reels/03 Attack 00-05 (2).mp4", "fast"],
      ["/reels/04 Attack 00-05.mp4", "fast"],
    ]);
    expect(exported[1]).toMatchObject({
      clips: [{ video_path: "/videos/v2.mp4", start: 5, end: 9, note: "" }],
      includeNotes: true,
      exportQuality: "source",
    });
    expect(percents).toEqual([0, 16, 50, 83, 100]);
    expect(events).toEqual([
      [
        "✅ Export completed successfully!",
        "📁 Folder: /reels/",
        "🎬 3 videos:",
        "01 Attack 01-05 Quick break- left-right.mp4",
        "03 Attack 00-05 (2).mp4",
        "04 Attack 00-05.mp4",
        "🎞️ Quality: Same as Source",
      ].join("\n"),
    ]);
  });
});
