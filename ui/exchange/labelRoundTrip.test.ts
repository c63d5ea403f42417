// @vitest-environment happy-dom
// Labels from stored clips to a file and back onto clips, through the writer, the reader and
// the import plan. The strictness of the XML parser itself (entities, bad files) is tested in
// the browser and window tests; happy-dom's parser is enough to carry well-formed files here.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import type { LabelSet } from "../data/labels";
import { labelGroup as group, label } from "../data/labels.fixtures";
import { timelineOf } from "./exportTimeline";
import { labelOutcome, planImport } from "./importPlan";
import { exchangeLabels, LABEL_REASONS } from "./labelMapping";
import { readTimelineXml } from "./xmlReader";
import { writeTimelineXml } from "./xmlWriter";

const SET: LabelSet = {
  groups: [
    group("out", `Outcome <"final"> & more`, false),
    group("tags", "وسوم ⚽", true),
    group("phase", "Phase", false),
  ],
  labels: [
    label("goal", "out", "Goal 🥅"),
    label("saved", "out", "Shot 'saved' ]]>"),
    label("rtl", "tags", "هجمة مرتدة"),
    label("tab", "tags", "tab\there"),
    label("counter", "phase", "counter"),
  ],
};

describe("labels through a timeline file", () => {
  it("come back onto the imported clips as the stored labels they were", () => {
    const carried: Record<string, string[]> = {
      a: ["goal", "rtl", "tab"],
      b: ["saved"],
      c: [],
      d: ["rtl", "counter"],
    };
    const clips = Object.keys(carried).map((id, i) => ({
      id,
      video_id: "v",
      clip_type_id: 1,
      type_name: "Attack & co",
      start: i * 10 + 0.001,
      end: i * 10 + 5.999,
      note: i === 2 ? "only a note" : null,
      labels: exchangeLabels(
        SET.labels.filter((l) => carried[id].includes(l.id)),
        SET.groups,
      ),
    }));
    const xml = writeTimelineXml(
      timelineOf(clips, [{ id: 1, name: "Attack & co" }], () => "#123456"),
    );
    const read = readTimelineXml(xml);
    if (!read.ok) throw new Error(read.message);
    const plan = planImport(read.timeline, {
      duration: 0,
      types: [{ id: 1, name: "Attack & co", sort_order: 1 }],
      clips: [],
      labels: SET,
    });
    expect(plan.clips.map((clip) => clip.labelIds)).toEqual(Object.values(carried));
    expect(plan.clips.map((clip) => clip.note)).toEqual(["", "", "only a note", ""]);
    expect(labelOutcome(plan, true)).toEqual({ attached: 6, notAttached: [] });
  });

  it("attaches a hand-written file's labels where they exist and names the rest", () => {
    const text = readFileSync(join(__dirname, "../../tests/fixtures/timelines/coded-match.xml"));
    const read = readTimelineXml(text.toString("utf8"));
    if (!read.ok) throw new Error(read.message);
    const plan = planImport(read.timeline, {
      duration: 0,
      types: [],
      clips: [],
      labels: {
        groups: [group("o", "Outcome", false), group("p", "Phase", false)],
        labels: [label("goal", "o", "Goal"), label("counter", "p", "Counter")],
      },
    });
    // A label without a group finds the one stored label of its text, whatever its case.
    expect(plan.clips.map((clip) => [clip.labelIds, clip.note])).toEqual([
      [["goal", "counter"], "great run on the left"],
      [[], "near post, header"],
      [[], ""],
    ]);
    expect(labelOutcome(plan, true).notAttached).toEqual([
      { text: "near post", reason: LABEL_REASONS.notFound, clips: 1 },
      { text: "header", reason: LABEL_REASONS.notFound, clips: 1 },
      { text: "Outcome: Shot saved", reason: LABEL_REASONS.notFound, clips: 1 },
    ]);
  });
});
