// The two kinds of library: the SQLite file on this computer and a team's PostgreSQL server.
// The statements are written once, in a form both run (double-quoted "end", ON CONFLICT DO
// NOTHING, COALESCE, an alias on every subquery in FROM). What cannot be written alike is
// rewritten here, and only here, for the server:
// - the time of writing: SQLite's datetime('now') becomes the same "YYYY-MM-DD HH:MM:SS" UTC
//   text made by to_char;
// - the tables: REAL is a 4-byte number on the server, so times and sort orders are DOUBLE
//   PRECISION there (SQLite keeps a fraction given to an INTEGER column, and the clip types
//   page gives one to sort orders); text compares byte by byte, as SQLite compares it, under
//   the "C" collation; `end` is a reserved word there and is quoted;
// - the bookmark upgrade looks for the column first: an ALTER TABLE on the server, even one that
//   finds the column there, would wait for every other analyst's use of the table and hold up
//   all of them behind it.
import { BOOKMARK_UPGRADE } from "./schema";

export type Dialect = "sqlite" | "postgres";

// The library's kind, by its database URL.
export function dialectOf(url: string): Dialect {
  return /^postgres(ql)?:\/\//i.test(url) ? "postgres" : "sqlite";
}

const SERVER_BOOKMARK_UPGRADE = `DO $do$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()
      AND table_name = 'videos' AND column_name = 'bookmark') THEN
    ALTER TABLE videos ADD COLUMN bookmark TEXT COLLATE "C";
  END IF;
END $do$`;

const SERVER_NOW = "to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')";

// One table's statement for the server.
function serverTable(statement: string): string {
  return statement
    .replace(/^(\s+)end REAL\b/m, '$1"end" REAL')
    .replace(/\bsort_order INTEGER\b/g, "sort_order DOUBLE PRECISION")
    .replace(/\bREAL\b/g, "DOUBLE PRECISION")
    .replace(/\bTEXT\b/g, 'TEXT COLLATE "C"');
}

function serverText(query: string): string {
  if (query === BOOKMARK_UPGRADE) return SERVER_BOOKMARK_UPGRADE;
  const text = /^CREATE TABLE /.test(query) ? serverTable(query) : query;
  return text.replaceAll("datetime('now')", SERVER_NOW);
}

const serverTexts = new Map<string, string>();

// The text to send for `query` to a library of the given kind. The statements are few and
// fixed, so each server text is made once.
export function statementFor(dialect: Dialect, query: string): string {
  if (dialect === "sqlite") return query;
  let text = serverTexts.get(query);
  if (text === undefined) {
    text = serverText(query);
    serverTexts.set(query, text);
  }
  return text;
}
