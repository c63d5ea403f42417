// Seeding for the browser tests: one SQL client over the real bridge, the tables made by the
// page's own schema statements, rows to start from, and test videos made with ffmpeg.
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { DATABASE_URL } from "../../ui/data/database";
import { dialectOf, statementFor } from "../../ui/data/dialect";
import { SCHEMA_STATEMENTS } from "../../ui/data/schema";
import type { Devserver } from "./fixtures";

export type Values = (string | number | null)[];

// Why the tests on a team server skip.
export const NO_SERVER =
  "TIVRA_PG_URL names no PostgreSQL server (make test's e2e suite starts one with scripts/pg-test-server)";

export interface Sql {
  execute(query: string, values?: Values): Promise<unknown>;
  select<T = Record<string, unknown>>(query: string, values?: Values): Promise<T[]>;
}

// Statements sent straight to the core, as a page sends them (in the server's form on a team
// server).
export async function sql(devserver: Devserver, url = DATABASE_URL): Promise<Sql> {
  const db = await devserver.invoke<string>("plugin:sql|load", { db: url });
  const text = (query: string) => statementFor(dialectOf(url), query);
  return {
    execute: (query, values = []) =>
      devserver.invoke("plugin:sql|execute", { db, query: text(query), values }),
    select: <T>(query: string, values: Values = []) =>
      devserver.invoke<T[]>("plugin:sql|select", { db, query: text(query), values }),
  };
}

// A team server's library without a table, as a new one.
export async function emptyServerLibrary(devserver: Devserver, url: string): Promise<void> {
  const db = await sql(devserver, url);
  const tables = await db.select<{ name: string }>(
    "SELECT tablename AS name FROM pg_tables WHERE schemaname = current_schema()",
  );
  for (const { name } of tables) {
    await db.execute(`DROP TABLE IF EXISTS "${name.replaceAll('"', '""')}"`);
  }
}

// Every table, made by the statements the page's first start runs. Answers the client.
export async function createTables(devserver: Devserver, url = DATABASE_URL): Promise<Sql> {
  const db = await sql(devserver, url);
  for (const statement of SCHEMA_STATEMENTS) await db.execute(statement);
  return db;
}

export interface ProjectSeed {
  id: string;
  name: string;
  description?: string;
  created_at?: string;
}

export async function addProject(db: Sql, p: ProjectSeed): Promise<void> {
  await db.execute(
    "INSERT INTO projects (id, name, description, created_at) VALUES ($1, $2, $3, $4)",
    [p.id, p.name, p.description ?? "", p.created_at ?? "2024-05-01T10:00:00.000Z"],
  );
}

export interface VideoSeed {
  id: string;
  name: string;
  path?: string;
  bookmark?: string | null;
  created_at?: string;
}

// Without a date of their own, the videos are stamped a day apart, the last one newest.
export async function addVideos(db: Sql, videos: VideoSeed[]): Promise<void> {
  for (const [i, v] of videos.entries()) {
    await db.execute(
      "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ($1, $2, $3, $4, $5)",
      [
        v.id,
        v.name,
        v.path ?? `/media/${v.id}.mp4`,
        v.bookmark ?? null,
        v.created_at ?? `2024-05-${String(i + 1).padStart(2, "0")} 10:00:00`,
      ],
    );
  }
}

export async function link(db: Sql, projectId: string, videoId: string): Promise<void> {
  await db.execute(
    "INSERT INTO project_videos (id, project_id, video_id, created_at) VALUES ($1, $2, $3, datetime('now'))",
    [`${projectId}/${videoId}`, projectId, videoId],
  );
}

export interface ClipTypeSeed {
  // Given by the table, in this order, when absent.
  id?: number;
  name: string;
  sort_order: number;
}

export async function addClipTypes(db: Sql, types: readonly ClipTypeSeed[]): Promise<void> {
  for (const t of types) {
    await db.execute(
      "INSERT INTO clip_types (id, name, sort_order, created_at) VALUES ($1, $2, $3, datetime('now'))",
      [t.id ?? null, t.name, t.sort_order],
    );
  }
}

export interface ClipSeed {
  id: string;
  video_id: string;
  clip_type_id?: number;
  start?: number;
  end?: number;
  note?: string | null;
}

export async function addClip(db: Sql, c: ClipSeed): Promise<void> {
  await db.execute(
    "INSERT INTO clips (id, video_id, clip_type_id, start, \"end\", note, created_at) VALUES ($1, $2, $3, $4, $5, $6, datetime('now'))",
    [
      c.id,
      c.video_id,
      c.clip_type_id ?? 1,
      c.start ?? 1,
      c.end ?? 2,
      c.note === undefined ? "" : c.note,
    ],
  );
}

export interface VideoOptions {
  seconds?: number;
  // width x height
  size?: string;
  rate?: number;
  // Video bit rate such as "4M"; the encoder's own choice when absent.
  bitrate?: string;
  // A plain picture of this colour instead of the moving test pattern.
  colour?: string;
  // The sound's pitch in Hz.
  tone?: number;
}

// An H.264/AAC MP4 of ffmpeg's test pattern (or a plain colour) and a sine tone, written into
// `dir`; answers its path. ffmpeg makes the same bytes from the same options, so each kind is
// made once per worker and every later test gets a copy of its own (which it may rename or
// delete).
export function makeVideo(
  dir: string,
  name = "match.mp4",
  { seconds = 3, size = "320x240", rate = 25, bitrate, colour, tone = 440 }: VideoOptions = {},
): string {
  const path = join(dir, name);
  const key = JSON.stringify([seconds, size, rate, bitrate, colour, tone]);
  let made = madeVideos.get(key);
  if (!made) {
    made = join(videoFolder(), `${madeVideos.size}.mp4`);
    const picture = colour
      ? `color=c=${colour}:size=${size}:rate=${rate}:duration=${seconds}`
      : `testsrc2=size=${size}:rate=${rate}:duration=${seconds}`;
    execFileSync("ffmpeg", [
      ...["-v", "error", "-y"],
      ...["-f", "lavfi", "-i", picture],
      ...["-f", "lavfi", "-i", `sine=frequency=${tone}:duration=${seconds}`],
      ...["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"],
      ...(bitrate ? ["-b:v", bitrate, "-g", String(rate * 2)] : []),
      ...["-c:a", "aac", "-shortest", made],
    ]);
    madeVideos.set(key, made);
  }
  copyFileSync(made, path);
  return path;
}

// The videos made so far in this worker, by their options, in a folder removed when it ends.
const madeVideos = new Map<string, string>();
let madeFolder: string | undefined;
function videoFolder(): string {
  if (!madeFolder) {
    const folder = mkdtempSync(join(tmpdir(), "tivra-e2e-videos-"));
    process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
    madeFolder = folder;
  }
  return madeFolder;
}

// The container's duration in seconds, as ffprobe reads it.
export function probeDuration(path: string): number {
  return Number(
    execFileSync("ffprobe", [
      ...["-v", "error", "-show_entries", "format=duration"],
      ...["-of", "default=noprint_wrappers=1:nokey=1", path],
    ]).toString(),
  );
}
