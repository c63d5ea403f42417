import { describe, expect, it } from "vitest";
import {
  commitImport,
  EXCHANGE_TEXTS,
  type ExchangeDeps,
  exportCsv,
  exportShownList,
  prepareImport,
} from "./flows";
import type { ReadResult } from "./xmlReader";

// Fake native calls: dialogs answer from the lists given, in order; everything is recorded.
function fakeDeps(answers: {
  save?: (string | null)[];
  open?: (string | null)[];
  choose?: string;
}) {
  const log: unknown[] = [];
  const written = new Map<string, string>();
  const save = [...(answers.save ?? [])];
  const open = [...(answers.open ?? [])];
  const deps: ExchangeDeps = {
    saveDialog: async (options) => {
      log.push(["save", options.defaultPath]);
      return save.shift() ?? null;
    },
    openDialog: async () => {
      log.push(["open"]);
      return open.shift() ?? null;
    },
    writeTextFile: async (path, text) => {
      if (path.includes("readonly")) throw "Could not write: Permission denied (os error 13)";
      written.set(path, text);
    },
    readTextFile: async (path) => {
      if (path.includes("missing")) throw "Could not open: No such file (os error 2)";
      return "<file/>";
    },
    choose: async (message, _title, labels) => {
      log.push(["choose", message, labels]);
      return answers.choose ?? labels[2];
    },
    message: (text) => log.push(["message", text]),
  };
  return { deps, log, written };
}

const clip = (videoId: string, videoName: string, typeId: number, start: number) => ({
  video_id: videoId,
  video_name: videoName,
  clip_type_id: typeId,
  type_name: typeId === 1 ? "Attack" : "Corner",
  start,
  end: start + 5,
  note: null,
});
const types = [
  { id: 1, name: "Attack" },
  { id: 2, name: "Corner" },
];
const colorOf = (id: number) => (id === 1 ? "#FF0000" : undefined);
// Clips of two videos, in the shown list's order.
const shown = [clip("a", "Final", 2, 30), clip("b", "Derby", 1, 10), clip("a", "Final", 1, 5)];

describe("exporting the playback page's shown list", () => {
  it("writes one file per video, each with its clips in the list's order", async () => {
    const { deps, log, written } = fakeDeps({
      choose: EXCHANGE_TEXTS.perVideo,
      save: ["/out/final.xml", "/out/derby.xml"],
    });
    expect(await exportShownList(deps, shown, "Competition clips", types, colorOf)).toBe(2);
    expect(log).toEqual([
      [
        "choose",
        EXCHANGE_TEXTS.splitQuestion,
        [EXCHANGE_TEXTS.perVideo, EXCHANGE_TEXTS.allInOne, "Cancel"],
      ],
      ["save", "Final.xml"],
      ["save", "Derby.xml"],
      ["message", "Exported 3 clips to 2 files."],
    ]);
    const final = written.get("/out/final.xml") ?? "";
    expect([...final.matchAll(/<start>(.*?)<\/start>/g)].map((m) => m[1])).toEqual(["30", "5"]);
    expect(final).toContain("<row><sort_order>1</sort_order><code>Attack</code><R>65535</R>");
    expect(written.get("/out/derby.xml")).not.toContain("Corner");
  });

  it("writes one file with every clip, or nothing when the user cancels", async () => {
    const all = fakeDeps({ choose: EXCHANGE_TEXTS.allInOne, save: ["/out/all.xml"] });
    expect(await exportShownList(all.deps, shown, "Competition clips", types, colorOf)).toBe(1);
    expect(all.log[1]).toEqual(["save", "Competition clips.xml"]);
    expect([...(all.written.get("/out/all.xml") ?? "").matchAll(/<ID>/g)]).toHaveLength(3);

    const cancelled = fakeDeps({ choose: "Cancel", save: ["/out/x.xml"] });
    expect(await exportShownList(cancelled.deps, shown, "c", types, colorOf)).toBe(0);
    expect(cancelled.written.size).toBe(0);
  });

  it("asks nothing for one video, and stops at a cancelled or failed file", async () => {
    const one = fakeDeps({ save: [null] });
    expect(await exportShownList(one.deps, shown.slice(0, 1), "c", types, colorOf)).toBe(0);
    expect(one.log).toEqual([["save", "Final.xml"]]);

    const failing = fakeDeps({
      choose: EXCHANGE_TEXTS.perVideo,
      save: ["/readonly/a.xml", "/out/b.xml"],
    });
    expect(await exportShownList(failing.deps, shown, "c", types, colorOf)).toBe(0);
    expect(failing.log.at(-1)).toEqual([
      "message",
      "Could not write the file: Could not write: Permission denied (os error 13)",
    ]);
    expect(failing.written.size).toBe(0);
  });

  it("tells that there is nothing to export", async () => {
    const { deps, log } = fakeDeps({});
    expect(await exportShownList(deps, [], "c", types, colorOf)).toBe(0);
    expect(await exportCsv(deps, [], "c")).toBe(false);
    expect(log).toEqual([
      ["message", "No clips to export."],
      ["message", "No clips to export."],
    ]);
  });
});

describe("preparing an import", () => {
  const target = { duration: 100, types: async () => [], clips: async () => [] };
  const refuse: (text: string) => ReadResult = () => ({ ok: false, message: "Not a timeline." });

  it("does nothing when the user cancels, and tells why a file cannot be used", async () => {
    const cancelled = fakeDeps({ open: [null] });
    expect(await prepareImport(cancelled.deps, refuse, target)).toBeNull();
    expect(cancelled.log).toEqual([["open"]]);

    const missing = fakeDeps({ open: ["/in/missing.xml"] });
    expect(await prepareImport(missing.deps, refuse, target)).toBeNull();
    expect(missing.log.at(-1)).toEqual([
      "message",
      "Could not read the file: Could not open: No such file (os error 2)",
    ]);

    const other = fakeDeps({ open: ["/in/other.xml"] });
    expect(await prepareImport(other.deps, refuse, target)).toBeNull();
    expect(other.log.at(-1)).toEqual(["message", "Not a timeline."]);
  });

  it("answers the plan without writing anything", async () => {
    const { deps, log } = fakeDeps({ open: ["/in/t.xml"] });
    const read: (text: string) => ReadResult = () => ({
      ok: true,
      timeline: {
        instances: [
          {
            id: "1",
            code: "Attack",
            start: 1,
            end: 2,
            note: "",
            labels: [{ group: "Outcome", text: "Goal" }],
          },
        ],
        skipped: [],
        rows: [],
      },
    });
    const labels = async () => ({
      groups: [{ id: "g", name: "Outcome", sort_order: 1, color: null, several: false }],
      labels: [{ id: "l", group_id: "g", name: "Goal", sort_order: 1, hotkey: null }],
    });
    const steps: string[] = [];
    const prepared = await prepareImport(deps, read, { ...target, labels }, async (text) => {
      steps.push(text);
    });
    expect(steps).toEqual([EXCHANGE_TEXTS.reading]);
    expect(prepared?.path).toBe("/in/t.xml");
    expect(prepared?.plan.newTypes.map((t) => t.name)).toEqual(["Attack"]);
    expect(prepared?.plan.clips[0].labelIds).toEqual(["l"]);
    expect(log).toEqual([["open"]]);
  });

  it("reports a failed transaction as nothing written", async () => {
    const { deps, log } = fakeDeps({});
    const failing = async () => {
      throw "error returned from database: UNIQUE constraint failed: clip_types.name";
    };
    expect(await commitImport(deps, failing, [], 3)).toBe(false);
    expect(await commitImport(deps, async () => {}, [], 1)).toBe(true);
    expect(log).toEqual([
      [
        "message",
        "The import failed and nothing was written: error returned from database: UNIQUE constraint failed: clip_types.name",
      ],
      ["message", "Imported 1 clip."],
    ]);
  });
});
