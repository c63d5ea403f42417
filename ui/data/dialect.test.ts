import { describe, expect, it } from "vitest";
import { INSERT_CLIP, SELECT_VIDEO_TOTALS } from "./clips";
import { type CallFunction, Database } from "./database";
import { dialectOf, statementFor } from "./dialect";
import { BOOKMARK_UPGRADE, CREATE_CLIP_TYPES, CREATE_CLIPS, ensureSchema } from "./schema";

describe("dialect", () => {
  it.each([
    ["sqlite:tivra-desk.db", "sqlite"],
    ["postgres://ana@db.club.lan:5432/tivra", "postgres"],
    ["postgresql://ana@db:5433/team", "postgres"],
    ["POSTGRES://ana@db/x", "postgres"],
    ["sqlite:postgres://x", "sqlite"],
  ])("%s is a %s library", (url, dialect) => {
    expect(dialectOf(url)).toBe(dialect);
  });

  it("sends every statement to SQLite letter for letter", () => {
    for (const query of [CREATE_CLIPS, INSERT_CLIP, BOOKMARK_UPGRADE, SELECT_VIDEO_TOTALS]) {
      expect(statementFor("sqlite", query)).toBe(query);
    }
  });

  it.each([
    [
      "the clips' times keep 8-byte numbers and the quoted end",
      CREATE_CLIPS,
      [/^ {2}"end" DOUBLE PRECISION NOT NULL,$/m, /^ {2}start DOUBLE PRECISION NOT NULL,$/m],
      [/\bREAL\b/],
    ],
    [
      "text compares as SQLite compares it; sort orders keep their fractions",
      CREATE_CLIP_TYPES,
      [/name TEXT COLLATE "C" NOT NULL UNIQUE/, /sort_order DOUBLE PRECISION NOT NULL/],
      [/sort_order INTEGER/],
    ],
    [
      "the time of writing is SQLite's UTC text",
      INSERT_CLIP,
      [/to_char\(now\(\) AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'\)\)$/],
      [/datetime/],
    ],
    [
      "the bookmark column is looked for before it is added",
      BOOKMARK_UPGRADE,
      [
        /IF NOT EXISTS \(SELECT 1 FROM information_schema\.columns /,
        /ALTER TABLE videos ADD COLUMN bookmark TEXT/,
      ],
      [],
    ],
    ["a statement alike on both stays", SELECT_VIDEO_TOTALS, [/^SELECT COUNT/], []],
  ])("for the server: %s", (_why, query, present, absent) => {
    const text = statementFor("postgres", query);
    for (const pattern of present) expect(text).toMatch(pattern);
    for (const pattern of absent) expect(text).not.toMatch(pattern);
  });

  it("a database sends the texts of its kind and, on a server, sets up the change notices", async () => {
    for (const [url, notices] of [
      ["sqlite:tivra-desk.db", 0],
      ["postgres://ana@db:5432/team", 2],
    ] as const) {
      const sent: string[] = [];
      const call = (async (cmd: string, args: Record<string, unknown>) => {
        if (cmd === "plugin:sql|load") return url;
        sent.push(String(args.query));
        return [0, 0];
      }) as CallFunction;
      const db = await Database.load(url, call);
      await ensureSchema(db);
      expect(sent.filter((q) => q.includes("tivra_notify_change"))).toHaveLength(notices);
      expect(sent.some((q) => q.includes("REAL"))).toBe(notices === 0);
    }
  });
});
