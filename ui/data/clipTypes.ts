// Clip types: the event categories clips are tagged with. Every list of them is ordered by
// sort order, then by name under SQLite's own comparison (upper case before lower case).
import { type Database, loadDatabase } from "./database";

export interface ClipType {
  id: number;
  name: string;
  sort_order: number;
  // Read only by the clip types page, which shows the date.
  created_at?: string;
}

// The types as the analysis and playback pages read them.
export const SELECT_CLIP_TYPES =
  "SELECT id, name, sort_order FROM clip_types ORDER BY sort_order ASC, name ASC";

// The clip types page's list: every column, the date included.
export const SELECT_CLIP_TYPE_ROWS = "SELECT * FROM clip_types ORDER BY sort_order ASC, name ASC";

// A new type's id: one more than the largest any type has or any clip still names. SQLite's
// own choice (one more than the largest in the table) would give the id of the type deleted
// last back, and that type's clips, kept hidden, would come back under the new type.
export const NEW_CLIP_TYPE_ID =
  "(SELECT MAX(id) + 1 FROM (SELECT COALESCE(MAX(id), 0) AS id FROM clip_types " +
  "UNION ALL SELECT COALESCE(MAX(CAST(clip_type_id AS INTEGER)), 0) FROM clips) AS largest)";

export const INSERT_CLIP_TYPE =
  "INSERT INTO clip_types (id, name, sort_order, created_at) " +
  `VALUES (${NEW_CLIP_TYPE_ID}, $1, $2, datetime('now'))`;

export const UPDATE_CLIP_TYPE = "UPDATE clip_types SET name = $1, sort_order = $2 WHERE id = $3";

// The type's clips stay; readers that join with clip_types pass over them.
export const DELETE_CLIP_TYPE = "DELETE FROM clip_types WHERE id = $1";

export function clipTypeRoutines(open: () => Promise<Database>) {
  return {
    async listClipTypes(): Promise<ClipType[]> {
      return (await open()).select<ClipType>(SELECT_CLIP_TYPES);
    },

    async listClipTypeRows(): Promise<Required<ClipType>[]> {
      return (await open()).select<Required<ClipType>>(SELECT_CLIP_TYPE_ROWS);
    },

    // A name that exists already, letter for letter, fails the statement.
    async addClipType(name: string, sortOrder: number): Promise<void> {
      await (await open()).execute(INSERT_CLIP_TYPE, [name, sortOrder]);
    },

    async updateClipType(id: number, name: string, sortOrder: number): Promise<void> {
      await (await open()).execute(UPDATE_CLIP_TYPE, [name, sortOrder, id]);
    },

    async deleteClipType(id: number): Promise<void> {
      await (await open()).execute(DELETE_CLIP_TYPE, [id]);
    },
  };
}

export const { listClipTypes, listClipTypeRows, addClipType, updateClipType, deleteClipType } =
  clipTypeRoutines(loadDatabase);
