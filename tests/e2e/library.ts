// Helpers for the library pages' tests: the database through the real SQL bridge, rows to
// start from, what the scripted dialogs showed, and screenshots.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { type Devserver, OUTPUT_DIR } from "./fixtures";

export type Values = (string | number | null)[];

export interface Sql {
  execute(query: string, values?: Values): Promise<unknown>;
  select<T = Record<string, unknown>>(query: string, values?: Values): Promise<T[]>;
}

// Statements sent straight to the core, as a page sends them.
export async function sql(devserver: Devserver): Promise<Sql> {
  const db = await devserver.invoke<string>("plugin:sql|load", { db: "sqlite:tivra-desk.db" });
  return {
    execute: (query, values = []) => devserver.invoke("plugin:sql|execute", { db, query, values }),
    select: <T>(query: string, values: Values = []) =>
      devserver.invoke<T[]>("plugin:sql|select", { db, query, values }),
  };
}

// The seven tables, made by the page's own schema routine (as the first start does).
export async function createTables(page: Page, devserver: Devserver): Promise<void> {
  await page.goto(`${devserver.url}projects?widget-check`);
  await page.waitForFunction(() => "__tivraCheck" in window);
  await page.evaluate(async () => {
    const check = (window as unknown as { __tivraCheck: { data: { openDatabase(): unknown } } })
      .__tivraCheck;
    await check.data.openDatabase();
  });
}

export interface VideoSeed {
  id: string;
  name: string;
  path: string;
  bookmark?: string | null;
  created_at?: string;
}

export async function addVideos(db: Sql, videos: VideoSeed[]): Promise<void> {
  for (const [i, v] of videos.entries()) {
    await db.execute(
      "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ($1, $2, $3, $4, $5)",
      [v.id, v.name, v.path, v.bookmark ?? null, v.created_at ?? `2024-05-0${i + 1} 10:00:00`],
    );
  }
}

export async function addProject(db: Sql, id: string, name: string): Promise<void> {
  await db.execute(
    "INSERT INTO projects (id, name, description, created_at) VALUES ($1, $2, '', '2024-05-01T10:00:00.000Z')",
    [id, name],
  );
}

export async function link(db: Sql, projectId: string, videoId: string): Promise<void> {
  await db.execute(
    "INSERT INTO project_videos (id, project_id, video_id, created_at) VALUES ($1, $2, $3, datetime('now'))",
    [`${projectId}-${videoId}`, projectId, videoId],
  );
}

// Clip types by name and sort order; their ids are given by the table, in this order.
export async function addClipTypes(
  db: Sql,
  types: readonly (readonly [name: string, sortOrder: number])[],
): Promise<void> {
  for (const [name, order] of types) {
    await db.execute(
      "INSERT INTO clip_types (name, sort_order, created_at) VALUES ($1, $2, datetime('now'))",
      [name, order],
    );
  }
}

export async function addClip(db: Sql, id: string, videoId: string, typeId = 1): Promise<void> {
  await db.execute(
    "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ($1, $2, $3, 1, 2, '', datetime('now'))",
    [id, videoId, typeId],
  );
}

// The texts of the message dialogs shown so far (message boxes and ask dialogs).
export async function messages(devserver: Devserver): Promise<string[]> {
  return (await devserver.shownDialogs())
    .filter((d) => d.kind === "message")
    .map((d) => d.message ?? "");
}

// Every dialog shown so far, as what a user saw: kind, title, text, message kind, buttons.
export async function shownDialogs(devserver: Devserver) {
  return (await devserver.shownDialogs()).map(({ kind, title, message, messageKind, buttons }) => ({
    kind,
    title,
    message,
    messageKind,
    buttons,
  }));
}

// Makes the page's calls of `cmd` fail with the error text `error`: those whose query starts
// with `when` (for the SQL bridge), the first `times` of them (all when absent). The calls
// are answered on their way to the devserver, so the core never sees them.
export async function failCalls(
  page: Page,
  cmd: string,
  error: string,
  { when, times }: { when?: string; times?: number } = {},
): Promise<void> {
  let left = times ?? Number.POSITIVE_INFINITY;
  await page.route("**/ipc", async (route) => {
    const call = route.request().postDataJSON() as { cmd: string; args?: { query?: unknown } };
    const query = typeof call.args?.query === "string" ? call.args.query : "";
    if (call.cmd === cmd && (!when || query.startsWith(when)) && left > 0) {
      left -= 1;
      await route.fulfill({ json: { ok: false, error } });
    } else {
      await route.fallback();
    }
  });
}

export async function screenshot(page: Page, name: string): Promise<void> {
  mkdirSync(OUTPUT_DIR, { recursive: true });
  await page.screenshot({ path: join(OUTPUT_DIR, name) });
}
