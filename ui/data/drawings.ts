// Drawings on the picture: per clip, any number, each shown at a time of the clip's video for
// a hold. Rows are read defensively: a row whose shapes cannot be read is passed over with a
// notice, never keeping a page from opening.
import { readShapes, writeShapes } from "../widgets/drawing/shapeJson";
import type { Drawing, Shape } from "../widgets/drawing/shapes";
import { type Database, loadDatabase, type Statement } from "./database";
import { newId } from "./ids";
import { CREATE_CLIP_DRAWINGS } from "./schema";

export const SELECT_VIDEO_DRAWINGS =
  "SELECT d.id, d.clip_id, d.at_seconds, d.hold_seconds, d.shapes FROM clip_drawings d " +
  "INNER JOIN clips c ON c.id = d.clip_id WHERE c.video_id = $1 ORDER BY d.at_seconds ASC";

export const SELECT_PROJECT_DRAWINGS =
  "SELECT DISTINCT d.id, d.clip_id, d.at_seconds, d.hold_seconds, d.shapes FROM clip_drawings d " +
  "INNER JOIN clips c ON c.id = d.clip_id " +
  "INNER JOIN project_videos pv ON pv.video_id = c.video_id WHERE pv.project_id = $1 " +
  "ORDER BY d.at_seconds ASC";

export const INSERT_DRAWING =
  "INSERT INTO clip_drawings (id, clip_id, at_seconds, hold_seconds, shapes, created_at, updated_at) " +
  "VALUES ($1, $2, $3, $4, $5, datetime('now'), datetime('now'))";

export const UPDATE_DRAWING =
  "UPDATE clip_drawings SET at_seconds = $1, hold_seconds = $2, shapes = $3, updated_at = datetime('now') WHERE id = $4";

export const DELETE_DRAWING = "DELETE FROM clip_drawings WHERE id = $1";

// With their clip, and with every clip of their video, in the same transaction.
export const DELETE_CLIP_DRAWINGS = "DELETE FROM clip_drawings WHERE clip_id = $1";
export const DELETE_VIDEO_DRAWINGS =
  "DELETE FROM clip_drawings WHERE clip_id IN (SELECT id FROM clips WHERE video_id = $1)";

// Clip id → its drawings by time.
export type ClipDrawings = ReadonlyMap<string, readonly Drawing[]>;

export const NO_DRAWINGS: ClipDrawings = new Map();

const seconds = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : null;

export interface DrawingsRead {
  drawings: Map<string, Drawing[]>;
  // One line per row passed over.
  skipped: string[];
}

export function readDrawings(rows: readonly Record<string, unknown>[]): DrawingsRead {
  const drawings = new Map<string, Drawing[]>();
  const skipped: string[] = [];
  for (const row of rows) {
    const id = typeof row.id === "string" ? row.id : String(row.id);
    const at = seconds(row.at_seconds);
    const hold = seconds(row.hold_seconds);
    const shapes = readShapes(row.shapes);
    if (typeof row.clip_id !== "string" || at === null || hold === null || !shapes.ok) {
      skipped.push(`drawing ${id}: ${shapes.ok ? "damaged time or clip" : shapes.reason}`);
      continue;
    }
    const drawing = { id, clipId: row.clip_id, at, hold, shapes: shapes.shapes };
    const list = drawings.get(row.clip_id);
    if (list) list.push(drawing);
    else drawings.set(row.clip_id, [drawing]);
  }
  for (const list of drawings.values()) list.sort((a, b) => a.at - b.at);
  return { drawings, skipped };
}

export interface DrawingChange {
  at: number;
  hold: number;
  shapes: readonly Shape[];
}

export function drawingRoutines(open: () => Promise<Database>, warn = console.warn) {
  // Made first where an earlier release's database lacks the table.
  const run = async (statements: Statement[]) => {
    const db = await open();
    await db.execute(CREATE_CLIP_DRAWINGS);
    await db.transaction(statements);
  };
  const read = async (query: string, id: string): Promise<Map<string, Drawing[]>> => {
    const db = await open();
    await db.execute(CREATE_CLIP_DRAWINGS);
    const { drawings, skipped } = readDrawings(
      await db.select<Record<string, unknown>>(query, [id]),
    );
    for (const line of skipped) warn(`Passed over a damaged drawing row (${line}).`);
    return drawings;
  };
  return {
    listVideoDrawings: (videoId: string) => read(SELECT_VIDEO_DRAWINGS, videoId),
    listProjectDrawings: (projectId: string) => read(SELECT_PROJECT_DRAWINGS, projectId),

    // A new drawing on the clip; answers its id.
    async addDrawing(clipId: string, change: DrawingChange): Promise<string> {
      const id = newId();
      await run([
        {
          query: INSERT_DRAWING,
          values: [id, clipId, change.at, change.hold, writeShapes(change.shapes)],
        },
      ]);
      return id;
    },

    async updateDrawing(id: string, change: DrawingChange): Promise<void> {
      await run([
        {
          query: UPDATE_DRAWING,
          values: [change.at, change.hold, writeShapes(change.shapes), id],
        },
      ]);
    },

    async deleteDrawing(id: string): Promise<void> {
      await run([{ query: DELETE_DRAWING, values: [id] }]);
    },
  };
}

export const { listVideoDrawings, listProjectDrawings, addDrawing, updateDrawing, deleteDrawing } =
  drawingRoutines(loadDatabase);
