// The team library at a season's scale: the statements the playback, analysis and library
// pages send when they load with 5,000 clips, timed on a PostgreSQL server against the same
// statements on the SQLite file in the same run (goal: within 1.5x); and a clip tagged by one
// analyst reaching the other's page as "library-changed" (median of 20, goal: within 1 s).
// Needs a server: TIVRA_PG_URL and PGPASSFILE (bench/scale/run starts a private one).
import { loadavg } from "node:os";
import type { Devserver } from "../../tests/e2e/fixtures";
import { startDevserver, stopDevserver } from "../../tests/e2e/fixtures";
import { test } from "../lib/frame";
import { stats } from "./report";
import { FIRST_VIDEO, LARGE, PROJECT, seedSeason } from "./seed";

const PG_URL = process.env.TIVRA_PG_URL ?? "";
const SQLITE_URL = "sqlite:tivra-desk.db";
const ONLY = (process.env.TIVRA_SCALE_ONLY ?? "").split(",").filter(Boolean);
// Each page's reads are short: more rounds than the page loads get, against the noise.
const LOADS = Number(process.env.TIVRA_SCALE_LOADS || 15);
const ROUND_TRIPS = 20;

type Call = { cmd: string; args: { db: string; query: string; values: unknown[] } };

// The SQLite table's statement as PostgreSQL reads it: the same columns, PostgreSQL's names
// for the types.
function pgTable(sql: string): string {
  return sql
    .replace(/([(,]\s*)end(\s)/gi, '$1"end"$2')
    .replace(/\bINTEGER PRIMARY KEY AUTOINCREMENT\b/gi, "BIGSERIAL PRIMARY KEY")
    .replace(/\bINTEGER\b/gi, "BIGINT")
    .replace(/\bREAL\b/gi, "DOUBLE PRECISION")
    .replace(/\bBLOB\b/gi, "BYTEA")
    .replace(/\bDATETIME\b/gi, "TEXT")
    .replace(/DEFAULT CURRENT_TIMESTAMP/gi, "DEFAULT (now()::text)");
}

// Copies every table and index of the devserver's SQLite library onto the server, replacing
// what is there.
async function copyToServer(devserver: Devserver): Promise<void> {
  const sql = <T>(db: string, cmd: string, query: string, values: unknown[] = []) =>
    devserver.invoke<T>(`plugin:sql|${cmd}`, { db, query, values });
  const tables = await sql<{ name: string; sql: string }[]>(
    SQLITE_URL,
    "select",
    "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid",
  );
  for (const { name } of [...tables].reverse()) {
    await sql(PG_URL, "execute", `DROP TABLE IF EXISTS "${name}" CASCADE`);
  }
  for (const table of tables) {
    await sql(PG_URL, "execute", pgTable(table.sql));
    const rows = await sql<Record<string, unknown>[]>(
      SQLITE_URL,
      "select",
      `SELECT * FROM "${table.name}"`,
    );
    for (let at = 0; at < rows.length; at += 500) {
      const chunk = rows.slice(at, at + 500);
      const columns = Object.keys(chunk[0]);
      const values: unknown[] = [];
      const tuples = chunk.map((row) => {
        const marks = columns.map((c) => {
          values.push(row[c]);
          return `$${values.length}`;
        });
        return `(${marks.join(", ")})`;
      });
      await sql(
        PG_URL,
        "execute",
        `INSERT INTO "${table.name}" (${columns.map((c) => `"${c}"`).join(", ")}) VALUES ${tuples.join(", ")}`,
        values,
      );
    }
  }
  // The same indexes.
  const indexes = await sql<{ sql: string }[]>(
    SQLITE_URL,
    "select",
    "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL",
  );
  for (const index of indexes) await sql(PG_URL, "execute", index.sql);
  for (const table of tables) await sql(PG_URL, "execute", `ANALYZE "${table.name}"`);
}

async function timeCalls(devserver: Devserver, db: string, calls: Call[]): Promise<number> {
  const started = performance.now();
  for (const call of calls) {
    await devserver.invoke(call.cmd, { ...call.args, db });
  }
  return performance.now() - started;
}

test.skip(!PG_URL, "TIVRA_PG_URL is not set (bench/scale/run starts a server)");
test.skip(ONLY.length > 0 && !ONLY.includes("server"), "not asked for");

test("season pages' statements on the team server against the file", async ({
  page,
  devserver,
}) => {
  const startLoad = loadavg()[0];
  await seedSeason(devserver, LARGE, "/season/match.mp4");
  await devserver.invoke("plugin:sql|load", { db: PG_URL });

  // What each page reads while it loads, as it sends it.
  const pages = [
    { name: "playback", url: `${devserver.url}projects/${PROJECT}/playback` },
    { name: "analysis", url: `${devserver.url}videos/${FIRST_VIDEO}/analysis` },
    { name: "library", url: `${devserver.url}videos` },
  ];
  const reads = new Map<string, Call[]>();
  for (const { name, url } of pages) {
    const calls: Call[] = [];
    const listener = (request: { url(): string; postDataJSON(): unknown }) => {
      if (!request.url().endsWith("/ipc")) return;
      const call = request.postDataJSON() as Call;
      if (call.cmd === "plugin:sql|select") calls.push(call);
    };
    page.on("request", listener);
    await page.goto(url);
    // Done when no read has been sent for a second (the page's event stream stays open, so the
    // network is never idle).
    for (let seen = -1; seen !== calls.length || seen === 0; ) {
      seen = calls.length;
      await page.waitForTimeout(1000);
    }
    page.off("request", listener);
    reads.set(name, calls);
  }
  await copyToServer(devserver);

  const lines: string[] = [];
  const dialect: string[] = [];
  for (const [name, calls] of reads) {
    // Statements PostgreSQL does not take as SQLite's are counted apart (they need a dialect).
    const portable: Call[] = [];
    for (const call of calls) {
      try {
        await devserver.invoke(call.cmd, { ...call.args, db: PG_URL });
        portable.push(call);
      } catch (error) {
        dialect.push(
          `${name}: ${String(error)}\n    ${call.args.query.replace(/\s+/g, " ").slice(0, 160)}`,
        );
      }
    }
    const file: number[] = [];
    const server: number[] = [];
    for (let round = 0; round <= LOADS; round++) {
      const f = await timeCalls(devserver, SQLITE_URL, portable);
      const s = await timeCalls(devserver, PG_URL, portable);
      if (round === 0) continue;
      file.push(f);
      server.push(s);
    }
    const ratio = stats(server).median / stats(file).median;
    // With TIVRA_SCALE_DETAIL set: each statement's median on the file and on the server.
    if (process.env.TIVRA_SCALE_DETAIL) {
      for (const call of portable) {
        const one: number[] = [];
        const two: number[] = [];
        for (let i = 0; i < 5; i++) {
          one.push(await timeCalls(devserver, SQLITE_URL, [call]));
          two.push(await timeCalls(devserver, PG_URL, [call]));
        }
        lines.push(
          `  ${stats(one).median.toFixed(1)} / ${stats(two).median.toFixed(1)} ms: ` +
            call.args.query.replace(/\s+/g, " ").slice(0, 200),
        );
      }
    }
    lines.push(
      `${name.padEnd(9)} ${String(portable.length).padStart(3)} of ${String(calls.length).padStart(3)} statements: ` +
        `file ${stats(file).median.toFixed(1)} ms, server ${stats(server).median.toFixed(1)} ms, ` +
        `${ratio.toFixed(2)}x (goal <= 1.5x) ${ratio <= 1.5 ? "PASS" : "FAIL"}`,
    );
  }

  // Two analysts: one tags a clip on the server, the other's page hears of it.
  const other = await startDevserver();
  const rounds: number[] = [];
  try {
    await other.invoke("plugin:sql|load", { db: PG_URL });
    const heard = await listen(other);
    // Inserts a clip and says so, in one statement, as a page's trigger would.
    const tag = (id: string) =>
      devserver.invoke("plugin:sql|execute", {
        db: PG_URL,
        query:
          'WITH added AS (INSERT INTO clips (id, video_id, clip_type_id, start, "end", note, created_at) ' +
          "VALUES ($1, $2, 1, 10, 14, '', now()::text) RETURNING id) " +
          "SELECT pg_notify('tivra_changes', json_build_object('table', 'clips', 'id', id)::text) FROM added",
        values: [id, FIRST_VIDEO],
      });
    // The other's listener connects in the background: tag until it hears one.
    for (let i = 0; heard.count() === 0; i++) {
      if (i === 100) throw new Error("the other analyst's page heard nothing");
      await tag(`warm-up-${Date.now()}-${i}`);
      await new Promise((r) => setTimeout(r, 100));
    }
    for (let i = 0; i < ROUND_TRIPS; i++) {
      const id = `rt${i}-${Date.now()}`;
      const arrived = heard.next(id);
      const started = performance.now();
      await tag(id);
      await arrived;
      rounds.push(performance.now() - started);
    }
    heard.stop();
  } finally {
    await stopDevserver(other);
  }
  const trip = stats(rounds);
  lines.push(
    `tagged clip seen by the other analyst: median ${trip.median.toFixed(1)} ms, p95 ${trip.p95.toFixed(1)} ms ` +
      `(goal <= 1000 ms) ${trip.median <= 1000 ? "PASS" : "FAIL"}`,
  );
  console.log(
    [
      "",
      `Team library on PostgreSQL, 5,000 clips (load ${startLoad.toFixed(1)} -> ${loadavg()[0].toFixed(1)})`,
      ...lines,
      ...(dialect.length ? ["statements that need a dialect of their own:", ...dialect] : []),
      "",
    ].join("\n"),
  );
});

// Reads the devserver's event stream; next(id) resolves when a library-changed for that id arrives.
async function listen(devserver: Devserver) {
  const controller = new AbortController();
  const response = await fetch(`${devserver.url}events`, {
    headers: { "X-Tivra-Token": devserver.token },
    signal: controller.signal,
  });
  const waiting = new Map<string, () => void>();
  const seen = new Set<string>();
  const reader = response.body?.getReader();
  const decoder = new TextDecoder();
  let buffered = "";
  void (async () => {
    try {
      for (;;) {
        const chunk = await reader?.read();
        if (!chunk || chunk.done) return;
        buffered += decoder.decode(chunk.value, { stream: true });
        for (let end = buffered.indexOf("\n\n"); end >= 0; end = buffered.indexOf("\n\n")) {
          const block = buffered.slice(0, end);
          buffered = buffered.slice(end + 2);
          const data = block.split("\n").find((line) => line.startsWith("data: "));
          if (!data) continue;
          const event = JSON.parse(data.slice(6)) as { event: string; payload: { id?: string } };
          if (event.event !== "library-changed" || !event.payload?.id) continue;
          seen.add(event.payload.id);
          waiting.get(event.payload.id)?.();
        }
      }
    } catch {
      // aborted
    }
  })();
  return {
    count: () => seen.size,
    next: (id: string) =>
      new Promise<void>((resolve) => {
        if (seen.has(id)) resolve();
        else waiting.set(id, resolve);
      }),
    stop: () => controller.abort(),
  };
}
