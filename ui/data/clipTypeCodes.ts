// The code settings of the clip types: the key that tags a clip of the type in one press, how
// that press cuts the clip, and the type's colour. Rows are read defensively: a value that
// cannot be used falls back to its default, so a damaged row never keeps a page from opening.
import { type Hotkey, hotkeyOf, RESERVED_KEYS } from "../lib/hotkeys";
import { defaultColor, readColor } from "../lib/palette";
import { DELETE_CLIP_TYPE } from "./clipTypes";
import { type Database, loadDatabase } from "./database";
import { CREATE_CLIP_TYPE_CODES } from "./schema";

// "window": a clip from lead seconds before the play head to lag seconds after it.
// "toggle": the first press marks the start, the second stores the clip up to the play head.
export type CodeMode = "window" | "toggle";

export interface CodeSettings {
  hotkey: Hotkey | null;
  mode: CodeMode;
  lead: number;
  lag: number;
  // #RRGGBB; null for the colour of the type's place in the list.
  color: string | null;
}

export const DEFAULT_LEAD = 5;
export const DEFAULT_LAG = 5;
// The largest lead or lag, in seconds.
export const MAX_CODE_SECONDS = 600;

export const DEFAULT_CODE_SETTINGS: Readonly<CodeSettings> = {
  hotkey: null,
  mode: "window",
  lead: DEFAULT_LEAD,
  lag: DEFAULT_LAG,
  color: null,
};

// A clip type's settings as the pages use them, with the colour it is shown in: its own, or
// the one of its place in the list.
export interface TypeCode extends CodeSettings {
  clipTypeId: number;
  shownColor: string;
}

export const SELECT_CLIP_TYPE_CODES =
  "SELECT clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color FROM clip_type_codes";

// Writes the whole row; a key another type holds fails the statement (the key is UNIQUE)
// instead of taking the key away from that type.
export const SAVE_CLIP_TYPE_CODE =
  "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds, color) " +
  "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT(clip_type_id) DO UPDATE SET " +
  "hotkey = excluded.hotkey, mode = excluded.mode, lead_seconds = excluded.lead_seconds, " +
  "lag_seconds = excluded.lag_seconds, color = excluded.color";

export const DELETE_CLIP_TYPE_CODE = "DELETE FROM clip_type_codes WHERE clip_type_id = $1";

const seconds = (value: unknown, fallback: number): number =>
  typeof value === "number" && Number.isFinite(value) && value >= 0 && value <= MAX_CODE_SECONDS
    ? value
    : fallback;

// One stored row as settings, every unusable value replaced by its default; null when the
// row names no clip type.
export function readCodeRow(
  row: Record<string, unknown>,
): { clipTypeId: number; settings: CodeSettings } | null {
  const id = row.clip_type_id;
  if (typeof id !== "number" || !Number.isInteger(id)) return null;
  const key = typeof row.hotkey === "string" ? hotkeyOf(row.hotkey.trim()) : null;
  return {
    clipTypeId: id,
    settings: {
      hotkey: key !== null && !RESERVED_KEYS.has(key) ? key : null,
      mode: row.mode === "toggle" ? "toggle" : "window",
      lead: seconds(row.lead_seconds, DEFAULT_LEAD),
      lag: seconds(row.lag_seconds, DEFAULT_LAG),
      color: readColor(row.color),
    },
  };
}

// The settings of every type, in clip type order: stored values where usable, defaults
// elsewhere, the colour of the type's place where none is stored. A key held by two types
// (possible only in a hand-edited database) stays with the first.
export function codesForTypes(
  types: readonly { id: number }[],
  rows: readonly Record<string, unknown>[],
): TypeCode[] {
  const stored = new Map<number, CodeSettings>();
  for (const row of rows) {
    const read = readCodeRow(row);
    if (read) stored.set(read.clipTypeId, read.settings);
  }
  const taken = new Set<string>();
  return types.map((type, position) => {
    const settings = stored.get(type.id) ?? DEFAULT_CODE_SETTINGS;
    let hotkey = settings.hotkey;
    if (hotkey !== null) {
      if (taken.has(hotkey)) hotkey = null;
      else taken.add(hotkey);
    }
    return {
      ...settings,
      hotkey,
      clipTypeId: type.id,
      shownColor: settings.color ?? defaultColor(position),
    };
  });
}

export function clipTypeCodeRoutines(open: () => Promise<Database>) {
  return {
    // The stored rows as they are; `codesForTypes` makes them usable.
    async listCodeRows(): Promise<Record<string, unknown>[]> {
      return (await open()).select<Record<string, unknown>>(SELECT_CLIP_TYPE_CODES);
    },

    // Makes the table first where an earlier release's database lacks it.
    async saveCodeSettings(clipTypeId: number, settings: CodeSettings): Promise<void> {
      const db = await open();
      await db.execute(CREATE_CLIP_TYPE_CODES);
      await db.execute(SAVE_CLIP_TYPE_CODE, [
        clipTypeId,
        settings.hotkey,
        settings.mode,
        settings.lead,
        settings.lag,
        settings.color,
      ]);
    },

    // Deletes the clip type and its settings together, so a later type given the same id
    // starts from the defaults. The type's clips stay, as with the type alone.
    async deleteClipTypeWithCodes(clipTypeId: number): Promise<void> {
      const db = await open();
      await db.execute(CREATE_CLIP_TYPE_CODES);
      await db.transaction([
        { query: DELETE_CLIP_TYPE_CODE, values: [clipTypeId] },
        { query: DELETE_CLIP_TYPE, values: [clipTypeId] },
      ]);
    },
  };
}

export const { listCodeRows, saveCodeSettings, deleteClipTypeWithCodes } =
  clipTypeCodeRoutines(loadDatabase);

// The rows, or none when they cannot be read (every type then has the defaults).
export async function listCodeRowsOrNone(): Promise<Record<string, unknown>[]> {
  try {
    return await listCodeRows();
  } catch (error) {
    console.error("Clip type codes load error:", error);
    return [];
  }
}
