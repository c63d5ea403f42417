// Copying the library of this computer to a team server: every row of every table, read from
// the SQLite file (which is only read) and written to the server in one transaction, so the
// server has all of it or none. A server library that holds rows already is left alone unless
// the caller asks to replace them.
import type { Database, Row, SqlValue, Statement } from "./database";
import { storedPath } from "./mediaPaths";
import { ensureSchema, TABLE_NAMES } from "./schema";

// Rows per table, in the tables' order.
export type TableCounts = Record<string, number>;

export interface CopyReport {
  // This computer's library, and the server's before and after the copy.
  local: TableCounts;
  serverBefore: TableCounts;
  serverAfter: TableCounts;
}

// Thrown (as a text) when the server's library holds rows and no replace was asked for.
export const SERVER_NOT_EMPTY = "The server's library already holds data. Nothing was copied.";

const countQuery = (table: string) => `SELECT COUNT(*) AS n FROM ${table}`;

// A table an earlier release's database lacks counts 0.
export async function tableCounts(db: Database): Promise<TableCounts> {
  const counts: TableCounts = {};
  for (const table of TABLE_NAMES) {
    try {
      const [row] = await db.select<{ n: unknown }>(countQuery(table));
      counts[table] = Number(row?.n ?? 0) || 0;
    } catch {
      counts[table] = 0;
    }
  }
  return counts;
}

export const totalRows = (counts: TableCounts): number =>
  Object.values(counts).reduce((sum, n) => sum + n, 0);

// The insert of one row as read: its own columns, quoted (they come from the table, never from
// user text).
function insertRow(table: string, row: Row): Statement {
  const columns = Object.keys(row);
  const names = columns.map((column) => `"${column.replaceAll('"', '""')}"`).join(", ");
  const places = columns.map((_, i) => `$${i + 1}`).join(", ");
  return {
    query: `INSERT INTO ${table} (${names}) VALUES (${places})`,
    values: columns.map((column) => row[column] as SqlValue),
  };
}

// Reads every row of `from` and writes them to `to` in one transaction. A video path under
// `mediaFolder` is stored relative to it, as the server library keeps such paths.
export async function copyLibrary(
  from: Database,
  to: Database,
  options: { replace?: boolean; mediaFolder?: string | null } = {},
): Promise<CopyReport> {
  const local = await tableCounts(from);
  await ensureSchema(to);
  const serverBefore = await tableCounts(to);
  if (totalRows(serverBefore) > 0 && !options.replace) throw SERVER_NOT_EMPTY;

  const statements: Statement[] = [];
  if (options.replace) {
    for (const table of TABLE_NAMES) statements.push({ query: `DELETE FROM ${table}`, values: [] });
  }
  for (const table of TABLE_NAMES) {
    if (local[table] === 0) continue;
    for (const row of await from.select(`SELECT * FROM ${table}`)) {
      const copied =
        table === "videos" && typeof row.path === "string"
          ? { ...row, path: storedPath(row.path, options.mediaFolder ?? null) }
          : row;
      statements.push(insertRow(table, copied));
    }
  }
  if (statements.length > 0) await to.transaction(statements);
  return { local, serverBefore, serverAfter: await tableCounts(to) };
}
