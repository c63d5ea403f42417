// What an import onto one video will do, worked out before anything is written: the clips it
// adds, the clip types it creates, what it skips and why, and which clips the video has
// already.
import { INSERT_CLIP_TYPE } from "../data/clipTypes";
import type { Statement } from "../data/database";
import type { LabelSet } from "../data/labels";
import { CREATE_CLIP_TYPE_CODES } from "../data/schema";
import { clipTimeText } from "../lib/timeText";
import { exchangeLabelText, labelFinder, mapClipLabels, type UnmappedLabel } from "./labelMapping";
import type { ReadTimeline, SkippedInstance } from "./xmlReader";

export interface ExistingType {
  id: number;
  name: string;
  sort_order: number;
}

export interface ExistingClip {
  type_name: string;
  start: number;
  end: number;
}

export interface PlannedClip {
  id: string;
  code: string;
  start: number;
  end: number;
  note: string;
  // The stored labels the clip gets, and the file's labels it does not get, with the reason.
  labelIds: string[];
  unmapped: UnmappedLabel[];
}

export interface NewType {
  name: string;
  sortOrder: number;
  color: string | null;
}

export interface ImportPlan {
  clips: PlannedClip[];
  // Of `clips`, those the video holds already (same type, start and end within 0.01 s).
  duplicates: PlannedClip[];
  newTypes: NewType[];
  skipped: SkippedInstance[];
}

// Two clips are the same when their type is and their times differ by at most this (with room
// for the binary representation: 19.99 and 20 differ by 0.0100000000000016).
export const SAME_TIME = 0.01;
const within = (a: number, b: number) => Math.abs(a - b) <= SAME_TIME + 1e-9;

// Whether the video holds a clip of the type at these times; the clips are indexed by type and
// start, so that a large file checked against a large video stays quick.
function heldClips(
  clips: readonly ExistingClip[],
): (type: string, start: number, end: number) => boolean {
  const byType = new Map<string, ExistingClip[]>();
  for (const clip of clips) {
    const list = byType.get(clip.type_name);
    if (list) list.push(clip);
    else byType.set(clip.type_name, [clip]);
  }
  for (const list of byType.values()) list.sort((a, b) => a.start - b.start);
  return (type, start, end) => {
    const list = byType.get(type);
    if (!list) return false;
    // The first clip that starts no earlier than the window around `start`.
    let low = 0;
    let high = list.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (list[middle].start < start - SAME_TIME - 1e-9) low = middle + 1;
      else high = middle;
    }
    for (let i = low; i < list.length && within(list[i].start, start); i++) {
      if (within(list[i].end, end)) return true;
    }
    return false;
  };
}

export const beyondVideo = (duration: number) =>
  `it starts after the end of the video (${clipTimeText(duration)})`;

export function planImport(
  read: ReadTimeline,
  video: {
    duration: number;
    types: readonly ExistingType[];
    clips: readonly ExistingClip[];
    // The stored labels the file's labels are matched against; none when left out.
    labels?: LabelSet;
  },
): ImportPlan {
  const skipped = [...read.skipped];
  const clips: PlannedClip[] = [];
  const labels = video.labels ?? { groups: [], labels: [] };
  const find = labelFinder(labels);
  for (const instance of read.instances) {
    // A length the player has not told yet (0) lets every start through.
    if (video.duration > 0 && instance.start > video.duration) {
      skipped.push({ id: instance.id, reason: beyondVideo(video.duration) });
      continue;
    }
    const { id, code, start, end, note } = instance;
    const { ids, unmapped } = mapClipLabels(instance.labels, find, labels.groups);
    clips.push({ id, code, start, end, note, labelIds: ids, unmapped });
  }
  const held = heldClips(video.clips);
  const duplicates = clips.filter((clip) => held(clip.code, clip.start, clip.end));

  // Types the file uses and the database lacks (names compare letter for letter, as SQLite's
  // UNIQUE does), in the file's row order, then in order of first use; they go after the
  // existing types.
  const known = new Set(video.types.map((type) => type.name));
  const used = new Set(clips.map((clip) => clip.code));
  const rows = [...read.rows].sort((a, b) => a.sortOrder - b.sortOrder);
  const names = [
    ...rows.map((row) => row.code).filter((code) => used.has(code)),
    ...clips.map((clip) => clip.code),
  ];
  let next = video.types.reduce((max, type) => Math.max(max, type.sort_order), 0);
  const newTypes: NewType[] = [];
  for (const name of names) {
    if (known.has(name)) continue;
    known.add(name);
    next += 1;
    newTypes.push({
      name,
      sortOrder: next,
      color: read.rows.find((row) => row.code === name)?.color ?? null,
    });
  }
  return { clips, duplicates, newTypes, skipped };
}

// The clips the import adds: all of the plan's, or all but the duplicates.
export function addedClips(plan: ImportPlan, skipDuplicates: boolean): PlannedClip[] {
  if (!skipDuplicates || plan.duplicates.length === 0) return plan.clips;
  const skip = new Set(plan.duplicates);
  return plan.clips.filter((clip) => !skip.has(clip));
}

export interface NotAttached {
  // "Outcome: Goal", or the text alone for a label without a group.
  text: string;
  reason: string;
  // How many of the added clips name it.
  clips: number;
}

// How many labels the added clips get, and the file's labels they do not get: one entry per
// label and reason, in order of first appearance.
export function labelOutcome(
  plan: ImportPlan,
  skipDuplicates: boolean,
): { attached: number; notAttached: NotAttached[] } {
  let attached = 0;
  const notAttached = new Map<string, NotAttached>();
  for (const clip of addedClips(plan, skipDuplicates)) {
    attached += clip.labelIds.length;
    // A clip that names a label twice counts once for it.
    const seen = new Set<string>();
    for (const { label, reason } of clip.unmapped) {
      const text = exchangeLabelText(label);
      const key = `${label.group === null ? "-" : "+"}${text}\u001F${reason}`;
      if (seen.has(key)) continue;
      seen.add(key);
      const entry = notAttached.get(key);
      if (entry) entry.clips += 1;
      else notAttached.set(key, { text, reason, clips: 1 });
    }
  }
  return { attached, notAttached: [...notAttached.values()] };
}

// A new type never takes the id of a deleted type whose clips are still there.
export const INSERT_IMPORTED_TYPE = INSERT_CLIP_TYPE;
export const INSERT_IMPORTED_COLOR =
  "INSERT INTO clip_type_codes (clip_type_id, color) SELECT id, $2 FROM clip_types WHERE name = $1";
// The type is found by name, so clips of a type created in the same transaction find it.
export const INSERT_IMPORTED_CLIP =
  'INSERT INTO clips (id, video_id, clip_type_id, start, "end", note, created_at) ' +
  "SELECT $1, $2, id, $4, $5, $6, datetime('now') FROM clip_types WHERE name = $3";
// A label deleted while the preview was open is not put on the clip.
export const INSERT_IMPORTED_LABEL =
  "INSERT INTO clip_labels (clip_id, label_id) SELECT $1, id FROM labels WHERE id = $2 ON CONFLICT DO NOTHING";

// The statements of the import, for one transaction: the new types with their colours, then
// the clips (without the duplicates when `skipDuplicates`), each followed by its labels.
export function importStatements(
  plan: ImportPlan,
  videoId: string,
  skipDuplicates: boolean,
  newId: () => string,
): Statement[] {
  const statements: Statement[] = [];
  // A database of an earlier release may lack the table of colours.
  if (plan.newTypes.some((type) => type.color)) {
    statements.push({ query: CREATE_CLIP_TYPE_CODES, values: [] });
  }
  for (const type of plan.newTypes) {
    statements.push({ query: INSERT_IMPORTED_TYPE, values: [type.name, type.sortOrder] });
    if (type.color) {
      statements.push({ query: INSERT_IMPORTED_COLOR, values: [type.name, type.color] });
    }
  }
  for (const clip of addedClips(plan, skipDuplicates)) {
    const id = newId();
    statements.push({
      query: INSERT_IMPORTED_CLIP,
      values: [id, videoId, clip.code, clip.start, clip.end, clip.note],
    });
    for (const labelId of clip.labelIds) {
      statements.push({ query: INSERT_IMPORTED_LABEL, values: [id, labelId] });
    }
  }
  return statements;
}
