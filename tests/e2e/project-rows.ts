// Rows for the competition pages' tests, written and read through the real SQL bridge with
// bound values, once the projects page has created the tables.
import { expect, type Page } from "@playwright/test";
import type { Devserver } from "./fixtures";

const DB = "sqlite:tivra-desk.db";
type Value = string | number | null;
export type Row = Record<string, unknown>;

export async function select<T = Row>(
  devserver: Devserver,
  query: string,
  values: Value[] = [],
): Promise<T[]> {
  await devserver.invoke("plugin:sql|load", { db: DB });
  return devserver.invoke<T[]>("plugin:sql|select", { db: DB, query, values });
}

export async function execute(devserver: Devserver, query: string, values: Value[] = []) {
  await devserver.invoke("plugin:sql|load", { db: DB });
  await devserver.invoke("plugin:sql|execute", { db: DB, query, values });
}

// The start page of a new installation has listed its (no) competitions: the tables exist.
export async function tablesCreated(page: Page) {
  await expect(page.getByRole("heading", { name: "Welcome to Tivra" })).toBeVisible();
}

export const insertProject = (
  devserver: Devserver,
  p: { id: string; name: string; description?: string; created_at: string },
) =>
  execute(
    devserver,
    "INSERT INTO projects (id, name, description, created_at) VALUES ($1, $2, $3, $4)",
    [p.id, p.name, p.description ?? "", p.created_at],
  );

export const insertVideo = (
  devserver: Devserver,
  v: { id: string; name: string; created_at: string },
) =>
  execute(
    devserver,
    "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ($1, $2, $3, NULL, $4)",
    [v.id, v.name, `/media/${v.id}.mp4`, v.created_at],
  );

export const linkVideo = (devserver: Devserver, projectId: string, videoId: string) =>
  execute(
    devserver,
    "INSERT INTO project_videos (id, project_id, video_id, created_at) VALUES ($1, $2, $3, datetime('now'))",
    [`${projectId}/${videoId}`, projectId, videoId],
  );

export const insertClip = (
  devserver: Devserver,
  c: { id: string; video_id: string; clip_type_id: number; start: number; end: number },
) =>
  execute(
    devserver,
    "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ($1, $2, $3, $4, $5, '', datetime('now'))",
    [c.id, c.video_id, c.clip_type_id, c.start, c.end],
  );
