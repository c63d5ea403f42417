import { describe, expect, it } from "vitest";
import { byVideo, fileNameFor, timelineOf } from "./exportTimeline";

describe("timelineOf", () => {
  it("names each type used once, in clip type order, with its shown colour", () => {
    const clip = (video_id: string, clip_type_id: number, type_name: string, start: number) => ({
      video_id,
      clip_type_id,
      type_name,
      start,
      end: start + 1,
      note: null,
    });
    const clips = [
      clip("a", 3, "Set piece", 9),
      clip("a", 1, "Attack", 1),
      clip("b", 3, "Set piece", 2),
    ];
    const types = [
      { id: 1, name: "Attack" },
      { id: 2, name: "Defence" },
      { id: 3, name: "Set piece" },
    ];
    const timeline = timelineOf(clips, types, (id) => (id === 1 ? "#3B82F6" : undefined));
    expect(timeline.rows).toEqual([
      { code: "Attack", sortOrder: 1, color: "#3B82F6" },
      { code: "Set piece", sortOrder: 3, color: null },
    ]);
    expect(timeline.instances.map((i) => [i.code, i.start, i.note])).toEqual([
      ["Set piece", 9, ""],
      ["Attack", 1, ""],
      ["Set piece", 2, ""],
    ]);
    expect(byVideo(clips).map((group) => group.map((c) => c.start))).toEqual([[9, 1], [2]]);
  });

  it.each([
    ["Final", "Final.xml"],
    ["Derby 1/2: home?", "Derby 1_2_ home_.xml"],
    ["tab\there", "tab_here.xml"],
    ["  ", "timeline.xml"],
  ])("%j is offered as %j", (name, file) => {
    expect(fileNameFor(name, "xml")).toBe(file);
  });
});
