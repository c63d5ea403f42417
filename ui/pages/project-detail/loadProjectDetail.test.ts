import { describe, expect, it } from "vitest";
import { SELECT_VIDEO_TOTALS } from "../../data/clips";
import type { Database } from "../../data/database";
import { SELECT_PROJECT_VIDEOS } from "../../data/links";
import { SELECT_PROJECT } from "../../data/projects";
import { loadProjectDetail, projectTotals } from "./loadProjectDetail";

// Answers each statement from `answer`, a tick later, and records the order of the calls and
// whether any two were in flight at once.
function fakeDatabase(answer: (query: string, values: unknown[]) => unknown[]) {
  const sent: [string, unknown[]][] = [];
  let inFlight = 0;
  let overlapped = false;
  const db = {
    async select(query: string, values: unknown[] = []) {
      sent.push([query, values]);
      inFlight += 1;
      if (inFlight > 1) overlapped = true;
      await new Promise((r) => setTimeout(r, 1));
      inFlight -= 1;
      return answer(query, values);
    },
  } as unknown as Database;
  return { open: async () => db, sent, overlapped: () => overlapped };
}

const project = { id: "p1", name: "Cup", description: "", created_at: "2024-05-01T09:00:00.000Z" };
const video = (id: string) => ({ id, name: id, path: `/m/${id}.mp4`, bookmark: null });

describe("loadProjectDetail", () => {
  it("runs the project, list and per-video totals statements strictly one after another", async () => {
    const totals: Record<string, unknown[]> = {
      v2: [{ count: 2, total_duration: 71.2 }],
      // A video without clips: the sum is NULL.
      v1: [{ count: 0, total_duration: null }],
      // No row at all.
      v3: [],
    };
    const { open, sent, overlapped } = fakeDatabase((query, values) => {
      if (query === SELECT_PROJECT) return [project];
      if (query === SELECT_PROJECT_VIDEOS) return [video("v2"), video("v1"), video("v3")];
      return totals[values[0] as string];
    });
    // The project and the list are told before any totals are asked for.
    const seen: [string, number][] = [];
    const detail = await loadProjectDetail(open, "p1", {
      project: (p) => seen.push([`project ${p?.name}`, sent.length]),
      videos: (videos) => seen.push([videos.map((v) => v.id).join(" "), sent.length]),
    });

    expect(sent).toEqual([
      [SELECT_PROJECT, ["p1"]],
      [SELECT_PROJECT_VIDEOS, ["p1"]],
      [SELECT_VIDEO_TOTALS, ["v2"]],
      [SELECT_VIDEO_TOTALS, ["v1"]],
      [SELECT_VIDEO_TOTALS, ["v3"]],
    ]);
    expect(overlapped()).toBe(false);
    expect(seen).toEqual([
      ["project Cup", 1],
      ["v2 v1 v3", 2],
    ]);
    expect(detail.project).toEqual(project);
    expect(detail.videos.map((v) => v.id)).toEqual(["v2", "v1", "v3"]);
    expect(Object.fromEntries(detail.totals)).toEqual({
      v2: { count: 2, duration: 71.2 },
      v1: { count: 0, duration: 0 },
      v3: { count: 0, duration: 0 },
    });
    expect(projectTotals(detail.totals)).toEqual({ count: 2, duration: 71.2 });
  });

  it("gives no project for an id without a row, and fails with the statement's error", async () => {
    const empty = fakeDatabase(() => []);
    expect(await loadProjectDetail(empty.open, "nope")).toEqual({
      project: null,
      videos: [],
      totals: new Map(),
    });

    const failing = fakeDatabase((query) => {
      if (query === SELECT_VIDEO_TOTALS) throw "error returned from database: no such table: clips";
      return query === SELECT_PROJECT ? [project] : [video("v1")];
    });
    await expect(loadProjectDetail(failing.open, "p1")).rejects.toBe(
      "error returned from database: no such table: clips",
    );
  });
});
