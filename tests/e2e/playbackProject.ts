// A competition for the playback page's tests: two generated videos (a test pattern and a
// plain blue picture, so an exported frame tells them apart) linked to one project, two clip
// types and short clips alternating between the videos.
import type { Locator, Page } from "@playwright/test";
import type { Devserver } from "./fixtures";
import {
  addClip,
  addClipTypes,
  addProject,
  addVideos,
  createTables,
  link,
  makeVideo,
  type Sql,
} from "./seed";

export const PROJECT = "p1";

export interface SeedClip {
  id: string;
  video: "A" | "B";
  type: 1 | 2;
  start: number;
  end: number;
  note?: string | null;
}

// Loaded order (clip type, then start): c1 c2 c3 c4 c5 d1. Videos: A B B A B A.
export const CLIPS: SeedClip[] = [
  { id: "c1", video: "A", type: 1, start: 0.5, end: 1.3, note: "Early press" },
  { id: "c2", video: "B", type: 1, start: 1.0, end: 2.0, note: "Blue counter" },
  { id: "c3", video: "B", type: 1, start: 2.2, end: 3.0, note: "" },
  { id: "c4", video: "A", type: 1, start: 3.0, end: 3.8, note: null },
  { id: "c5", video: "B", type: 1, start: 4.0, end: 4.6, note: "" },
  { id: "d1", video: "A", type: 2, start: 1.5, end: 2.2, note: "Block" },
];

export interface Seeded {
  db: Sql;
  paths: { A: string; B: string };
}

export async function seedProject(
  devserver: Devserver,
  clips: SeedClip[] = CLIPS,
): Promise<Seeded> {
  const paths = {
    A: makeVideo(devserver.tmpDir, "match a.mp4", { seconds: 6 }),
    // A plain blue picture with a higher tone.
    B: makeVideo(devserver.tmpDir, "match b.mp4", { seconds: 6, colour: "blue", tone: 880 }),
  };
  const db = await createTables(devserver);
  await addProject(db, { id: PROJECT, name: "League" });
  // Video A plays through its bookmark (the path itself on this platform), B from its path.
  await addVideos(db, [
    { id: "A", name: "Match A", path: paths.A, bookmark: paths.A },
    { id: "B", name: "Match B", path: paths.B },
  ]);
  await link(db, PROJECT, "A");
  await link(db, PROJECT, "B");
  await addClipTypes(db, [
    { id: 1, name: "Attack", sort_order: 1 },
    { id: 2, name: "Defence", sort_order: 2 },
  ]);
  for (const c of clips) {
    await addClip(db, {
      id: c.id,
      video_id: c.video,
      clip_type_id: c.type,
      start: c.start,
      end: c.end,
      note: c.note ?? null,
    });
  }
  return { db, paths };
}

export async function openPlayback(page: Page, devserver: Devserver): Promise<void> {
  await page.goto(`${devserver.url}projects/${PROJECT}/playback`);
  await page.getByRole("heading", { name: /^Clips \(/ }).waitFor();
}

export const card = (page: Page, clipId: string): Locator =>
  page.locator(`[data-testid="clip-card"][data-clip-id="${clipId}"]`);

// The clip ids of the cards, top to bottom.
export const shownIds = (page: Page): Promise<string[]> =>
  page
    .getByTestId("clip-card")
    .evaluateAll((cards) => cards.map((c) => c.getAttribute("data-clip-id") ?? ""));

export async function hide(page: Page, ...clipIds: string[]): Promise<void> {
  for (const id of clipIds) await card(page, id).getByRole("button", { name: "👁️ Hide" }).click();
}

// Presses the handle of `clipId`'s card, moves the pointer in small steps by (dx, dy) or onto
// the handle of another card, and releases it.
export async function dragHandle(
  page: Page,
  clipId: string,
  to: { dx: number; dy: number } | { onto: string },
): Promise<void> {
  const handle = card(page, clipId).getByTestId("drag-handle");
  await handle.scrollIntoViewIfNeeded();
  const box = await handle.boundingBox();
  if (!box) throw new Error(`no handle for ${clipId}`);
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  let dx: number;
  let dy: number;
  if ("onto" in to) {
    const target = await card(page, to.onto).getByTestId("drag-handle").boundingBox();
    if (!target) throw new Error(`no handle for ${to.onto}`);
    dx = target.x + target.width / 2 - x;
    dy = target.y + target.height / 2 - y;
  } else {
    ({ dx, dy } = to);
  }
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx, y + dy, { steps: 12 });
  await page.mouse.up();
  // After a drag, the drag library swallows clicks for 50 ms (so the drop does not also click
  // what lies under the pointer). A page timer set now for longer fires after its own, so the
  // test's next click is a real one.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 60)));
}

export interface StoredItem {
  clip_id: string;
  sort_order: number;
  is_hidden: number;
}

export async function storedItems(db: Sql, playlistName: string): Promise<string[]> {
  const rows = await db.select<StoredItem>(
    "SELECT i.clip_id, i.sort_order, i.is_hidden FROM project_playlist_items i JOIN project_playlists p ON p.id = i.playlist_id WHERE p.name = $1 ORDER BY i.sort_order",
    [playlistName],
  );
  return rows.map((r) => `${r.sort_order}:${r.clip_id}${r.is_hidden ? "!" : ""}`);
}

// Answers the next input box (window.prompt) with `name`; resolves with what it asked.
export function answerPrompt(page: Page, name: string | null): Promise<string> {
  return new Promise((resolve) => {
    page.once("dialog", async (dialog) => {
      const asked = `${dialog.type()} ${dialog.message()} [${dialog.defaultValue()}]`;
      if (name === null) await dialog.dismiss();
      else await dialog.accept(name);
      resolve(asked);
    });
  });
}
