// Labels: what a clip type leaves open ("Outcome: Goal", "Side: Left"), in groups. A clip
// carries any number of labels, at most one per group unless the group allows several.
// Rows are read defensively, so a damaged row never keeps a page from opening.
import { type Hotkey, hotkeyOf, RESERVED_KEYS } from "../lib/hotkeys";
import { readColor } from "../lib/palette";
import { type Database, loadDatabase, type Statement } from "./database";
import { newId } from "./ids";
import { CREATE_CLIP_LABELS, CREATE_LABEL_GROUPS, CREATE_LABELS } from "./schema";

export interface LabelGroup {
  id: string;
  name: string;
  sort_order: number;
  // #RRGGBB, or null for the page's neutral chip colour.
  color: string | null;
  // Whether a clip may carry several labels of the group.
  several: boolean;
}

export interface Label {
  id: string;
  group_id: string;
  name: string;
  sort_order: number;
  hotkey: Hotkey | null;
}

// Every group in order, and every label of a listed group, in group order, then label order.
export interface LabelSet {
  groups: LabelGroup[];
  labels: Label[];
}

export const NO_LABELS: LabelSet = { groups: [], labels: [] };

// Clip id → the ids of its labels.
export type ClipLabels = ReadonlyMap<string, readonly string[]>;

export const SELECT_LABEL_GROUPS =
  "SELECT id, name, sort_order, color, allow_several FROM label_groups ORDER BY sort_order ASC, name ASC";

export const SELECT_LABELS =
  "SELECT id, group_id, name, sort_order, hotkey FROM labels ORDER BY sort_order ASC, name ASC";

// A new group or label goes to the end of its list.
export const INSERT_LABEL_GROUP =
  "INSERT INTO label_groups (id, name, sort_order, color, allow_several, created_at) " +
  "VALUES ($1, $2, (SELECT COALESCE(MAX(sort_order), 0) + 1 FROM label_groups), $3, $4, datetime('now'))";

export const UPDATE_LABEL_GROUP =
  "UPDATE label_groups SET name = $1, color = $2, allow_several = $3 WHERE id = $4";

export const SET_LABEL_GROUP_ORDER = "UPDATE label_groups SET sort_order = $1 WHERE id = $2";

export const INSERT_LABEL =
  "INSERT INTO labels (id, group_id, name, sort_order, hotkey, created_at) " +
  "VALUES ($1, $2, $3, (SELECT COALESCE(MAX(sort_order), 0) + 1 FROM labels WHERE group_id = $2), $4, datetime('now'))";

export const UPDATE_LABEL = "UPDATE labels SET name = $1, hotkey = $2 WHERE id = $3";

export const SET_LABEL_ORDER = "UPDATE labels SET sort_order = $1 WHERE id = $2";

// Deleting a label or a group takes it off every clip first, in the same transaction.
export const DELETE_LABEL_FROM_CLIPS = "DELETE FROM clip_labels WHERE label_id = $1";
export const DELETE_LABEL = "DELETE FROM labels WHERE id = $1";
export const DELETE_GROUP_FROM_CLIPS =
  "DELETE FROM clip_labels WHERE label_id IN (SELECT id FROM labels WHERE group_id = $1)";
export const DELETE_GROUP_LABELS = "DELETE FROM labels WHERE group_id = $1";
export const DELETE_LABEL_GROUP = "DELETE FROM label_groups WHERE id = $1";

// How many existing clips carry the label, or any label of the group.
export const COUNT_LABEL_CLIPS =
  "SELECT COUNT(*) AS n FROM clip_labels cl INNER JOIN clips c ON c.id = cl.clip_id WHERE cl.label_id = $1";
export const COUNT_GROUP_CLIPS =
  "SELECT COUNT(DISTINCT cl.clip_id) AS n FROM clip_labels cl " +
  "INNER JOIN clips c ON c.id = cl.clip_id INNER JOIN labels l ON l.id = cl.label_id WHERE l.group_id = $1";

export const SELECT_VIDEO_CLIP_LABELS =
  "SELECT cl.clip_id, cl.label_id FROM clip_labels cl INNER JOIN clips c ON c.id = cl.clip_id WHERE c.video_id = $1";

export const SELECT_PROJECT_CLIP_LABELS =
  "SELECT DISTINCT cl.clip_id, cl.label_id FROM clip_labels cl " +
  "INNER JOIN clips c ON c.id = cl.clip_id " +
  "INNER JOIN project_videos pv ON pv.video_id = c.video_id WHERE pv.project_id = $1";

export const ADD_CLIP_LABEL =
  "INSERT INTO clip_labels (clip_id, label_id) VALUES ($1, $2) ON CONFLICT DO NOTHING";
export const REMOVE_CLIP_LABEL = "DELETE FROM clip_labels WHERE clip_id = $1 AND label_id = $2";
// The clip's other labels of a one-label group, before the new one goes on.
export const REMOVE_CLIP_GROUP_LABELS =
  "DELETE FROM clip_labels WHERE clip_id = $1 AND label_id IN (SELECT id FROM labels WHERE group_id = $2)";
export const REMOVE_ALL_CLIP_LABELS = "DELETE FROM clip_labels WHERE clip_id = $1";

const text = (value: unknown): string | null =>
  typeof value === "string" && value.trim() !== "" ? value : null;
const order = (value: unknown): number =>
  typeof value === "number" && Number.isFinite(value) ? value : 0;

// The stored rows as a label set: rows without an id or a name are passed over, so are
// labels of a group that is not listed; a key that is no usable key, or is held by an
// earlier label, is dropped.
export function readLabelSet(
  groupRows: readonly Record<string, unknown>[],
  labelRows: readonly Record<string, unknown>[],
): LabelSet {
  const groups: LabelGroup[] = [];
  for (const row of groupRows) {
    const id = text(row.id);
    const name = text(row.name);
    if (id === null || name === null) continue;
    groups.push({
      id,
      name,
      sort_order: order(row.sort_order),
      color: readColor(row.color),
      several: row.allow_several === 1,
    });
  }
  const byGroup = new Map<string, Label[]>(groups.map((group) => [group.id, []]));
  const taken = new Set<string>();
  for (const row of labelRows) {
    const id = text(row.id);
    const name = text(row.name);
    const list = byGroup.get(String(row.group_id));
    if (id === null || name === null || !list) continue;
    let hotkey = typeof row.hotkey === "string" ? hotkeyOf(row.hotkey.trim()) : null;
    if (hotkey !== null && (RESERVED_KEYS.has(hotkey) || taken.has(hotkey))) hotkey = null;
    if (hotkey !== null) taken.add(hotkey);
    list.push({
      id,
      group_id: String(row.group_id),
      name,
      sort_order: order(row.sort_order),
      hotkey,
    });
  }
  return { groups, labels: groups.flatMap((group) => byGroup.get(group.id) ?? []) };
}

// (clip id, label id) rows as a map, each clip's labels in row order, without repeats.
export function readClipLabels(rows: readonly Record<string, unknown>[]): Map<string, string[]> {
  const map = new Map<string, string[]>();
  for (const row of rows) {
    if (typeof row.clip_id !== "string" || typeof row.label_id !== "string") continue;
    const list = map.get(row.clip_id);
    if (!list) map.set(row.clip_id, [row.label_id]);
    else if (!list.includes(row.label_id)) list.push(row.label_id);
  }
  return map;
}

const CREATE_LABEL_TABLES: readonly string[] = [
  CREATE_LABEL_GROUPS,
  CREATE_LABELS,
  CREATE_CLIP_LABELS,
];

// The statements that set a clip's labels to exactly `labelIds`.
export function replaceClipLabels(clipId: string, labelIds: readonly string[]): Statement[] {
  return [
    { query: REMOVE_ALL_CLIP_LABELS, values: [clipId] },
    ...labelIds.map((labelId) => ({ query: ADD_CLIP_LABEL, values: [clipId, labelId] })),
  ];
}

export function labelRoutines(open: () => Promise<Database>) {
  // Writes make the tables first where an earlier release's database lacks them.
  const writeAll = async (statements: Statement[]) => {
    const db = await open();
    for (const statement of CREATE_LABEL_TABLES) await db.execute(statement);
    await db.transaction(statements);
  };
  const count = async (query: string, id: string): Promise<number> => {
    const [row] = await (await open()).select<{ n: unknown }>(query, [id]);
    return typeof row?.n === "number" ? row.n : 0;
  };
  return {
    async listLabels(): Promise<LabelSet> {
      const db = await open();
      const groups = await db.select<Record<string, unknown>>(SELECT_LABEL_GROUPS);
      const labels = await db.select<Record<string, unknown>>(SELECT_LABELS);
      return readLabelSet(groups, labels);
    },

    async listVideoClipLabels(videoId: string): Promise<Map<string, string[]>> {
      return readClipLabels(
        await (await open()).select<Record<string, unknown>>(SELECT_VIDEO_CLIP_LABELS, [videoId]),
      );
    },

    async listProjectClipLabels(projectId: string): Promise<Map<string, string[]>> {
      return readClipLabels(
        await (await open()).select<Record<string, unknown>>(SELECT_PROJECT_CLIP_LABELS, [
          projectId,
        ]),
      );
    },

    // A name that exists already, letter for letter, fails the statement.
    async addLabelGroup(name: string, color: string | null, several: boolean): Promise<void> {
      await writeAll([
        { query: INSERT_LABEL_GROUP, values: [newId(), name, color, several ? 1 : 0] },
      ]);
    },

    async updateLabelGroup(
      id: string,
      name: string,
      color: string | null,
      several: boolean,
    ): Promise<void> {
      await writeAll([{ query: UPDATE_LABEL_GROUP, values: [name, color, several ? 1 : 0, id] }]);
    },

    // Numbers the groups 1, 2, 3 … in the given order.
    async orderLabelGroups(ids: readonly string[]): Promise<void> {
      await writeAll(ids.map((id, i) => ({ query: SET_LABEL_GROUP_ORDER, values: [i + 1, id] })));
    },

    async deleteLabelGroup(id: string): Promise<void> {
      await writeAll([
        { query: DELETE_GROUP_FROM_CLIPS, values: [id] },
        { query: DELETE_GROUP_LABELS, values: [id] },
        { query: DELETE_LABEL_GROUP, values: [id] },
      ]);
    },

    // A name the group has already, or a key another label holds, fails the statement.
    async addLabel(groupId: string, name: string, hotkey: Hotkey | null): Promise<void> {
      await writeAll([{ query: INSERT_LABEL, values: [newId(), groupId, name, hotkey] }]);
    },

    async updateLabel(id: string, name: string, hotkey: Hotkey | null): Promise<void> {
      await writeAll([{ query: UPDATE_LABEL, values: [name, hotkey, id] }]);
    },

    async orderLabels(ids: readonly string[]): Promise<void> {
      await writeAll(ids.map((id, i) => ({ query: SET_LABEL_ORDER, values: [i + 1, id] })));
    },

    async deleteLabel(id: string): Promise<void> {
      await writeAll([
        { query: DELETE_LABEL_FROM_CLIPS, values: [id] },
        { query: DELETE_LABEL, values: [id] },
      ]);
    },

    countLabelClips: (labelId: string) => count(COUNT_LABEL_CLIPS, labelId),
    countGroupClips: (groupId: string) => count(COUNT_GROUP_CLIPS, groupId),

    // Puts the label on the clip; in a one-label group it takes the group's other label off.
    async addClipLabel(clipId: string, label: Label, several: boolean): Promise<void> {
      await writeAll([
        ...(several ? [] : [{ query: REMOVE_CLIP_GROUP_LABELS, values: [clipId, label.group_id] }]),
        { query: ADD_CLIP_LABEL, values: [clipId, label.id] },
      ]);
    },

    async removeClipLabel(clipId: string, labelId: string): Promise<void> {
      await writeAll([{ query: REMOVE_CLIP_LABEL, values: [clipId, labelId] }]);
    },

    // Sets the clip's labels to exactly these, together with `more` (the clip's own update).
    async setClipLabels(
      clipId: string,
      labelIds: readonly string[],
      more: readonly Statement[] = [],
    ): Promise<void> {
      await writeAll([...more, ...replaceClipLabels(clipId, labelIds)]);
    },
  };
}

export const {
  listLabels,
  listVideoClipLabels,
  listProjectClipLabels,
  addLabelGroup,
  updateLabelGroup,
  orderLabelGroups,
  deleteLabelGroup,
  addLabel,
  updateLabel,
  orderLabels,
  deleteLabel,
  countLabelClips,
  countGroupClips,
  addClipLabel,
  removeClipLabel,
  setClipLabels,
} = labelRoutines(loadDatabase);

// The labels, or none when they cannot be read (a page then shows no label choices).
export async function listLabelsOrNone(): Promise<LabelSet> {
  try {
    return await listLabels();
  } catch (error) {
    console.error("Labels load error:", error);
    return NO_LABELS;
  }
}
