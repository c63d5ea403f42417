// A long competition on the playback page: only the cards near the visible part of the page
// are drawn, so what reaches a card far down the list (scrolling to it, dragging a card there
// while the page scrolls by itself, a queue playing into it) is checked here.
import type { Page } from "@playwright/test";
import { messages } from "./calls";
import { expect, test } from "./fixtures";
import { answerPrompt, card, openPlayback, seedProject, storedItems } from "./playbackProject";

const COUNT = 300;
// Loaded order is the order of the ids: one clip type, starts rising. Every clip lies on
// video A and lasts 0.15 s, so a queue moves on at nearly every time report.
const ids = Array.from({ length: COUNT }, (_, i) => `n${String(i).padStart(3, "0")}`);

async function seedLong(page: Page, devserver: Parameters<typeof seedProject>[0]) {
  const seeded = await seedProject(devserver, []);
  await seeded.db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $1 - 1)
     INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at)
     SELECT 'n' || substr('00' || i, -3), 'A', 1, i * 18 / 1000.0, (i * 18 + 150) / 1000.0,
            CASE i % 3 WHEN 0 THEN 'Note ' || i ELSE '' END, datetime('now') FROM n`,
    [COUNT],
  );
  await openPlayback(page, devserver);
  await expect(page.getByRole("heading", { name: `Clips (${COUNT} clips)` })).toBeVisible();
  return seeded;
}

// The clip ids of the cards in the page, in list order, with their places in the whole list.
const drawnCards = (page: Page): Promise<{ id: string; place: number }[]> =>
  page.getByRole("listitem").evaluateAll((items) =>
    items.map((item) => ({
      id: item.querySelector("[data-clip-id]")?.getAttribute("data-clip-id") ?? "",
      place: Number(item.getAttribute("aria-posinset")),
    })),
  );

test("only the cards near the view are drawn; one far down is scrolled to and plays", async ({
  page,
  devserver,
}) => {
  await seedLong(page, devserver);
  const drawn = await drawnCards(page);
  expect(drawn.length).toBeLessThan(40);
  // Screen readers hear each card's place in the whole list.
  expect(drawn.slice(0, 3)).toEqual([
    { id: "n000", place: 1 },
    { id: "n001", place: 2 },
    { id: "n002", place: 3 },
  ]);
  await expect(page.getByRole("listitem").first()).toHaveAttribute("aria-setsize", `${COUNT}`);
  await expect(card(page, "n250")).toHaveCount(0);

  const list = page.getByRole("list");
  const box = await list.boundingBox();
  if (!box) throw new Error("no list");
  await page.mouse.move(box.x + box.width / 2, 400);
  // Wheel steps shorter than the view, each given time to scroll, until the card is drawn.
  while ((await card(page, "n250").count()) === 0) {
    await page.mouse.wheel(0, 600);
    await page.waitForTimeout(50);
  }
  await card(page, "n250").scrollIntoViewIfNeeded();
  await expect(card(page, "n000")).toHaveCount(0);
  await card(page, "n250").getByRole("button", { name: "▶ Play" }).click();
  await expect(page.getByTestId("now-line")).toHaveText(
    "🎬 Now: Match A / Attack / 0:04.50 - 0:04.65",
  );
  // Stopped at that clip's end (4.65 s), from its start (4.5 s).
  await expect
    .poll(() =>
      page.getByTestId("player").evaluate((v: HTMLVideoElement) => v.paused && v.currentTime),
    )
    .toBeGreaterThanOrEqual(4.65);
  expect(
    await page.getByTestId("player").evaluate((v: HTMLVideoElement) => v.currentTime),
  ).toBeLessThan(5);
});

test("the last card in view dragged below the fold scrolls the page and is stored where it was dropped", async ({
  page,
  devserver,
}) => {
  const { db } = await seedLong(page, devserver);
  const asked = answerPrompt(page, "Long");
  await page.getByRole("button", { name: "+ New", exact: true }).click();
  await asked;
  await expect.poll(() => messages(devserver)).toHaveLength(1);

  // The last handle wholly in view.
  const viewHeight = page.viewportSize()?.height ?? 800;
  const handles = await page.getByTestId("drag-handle").evaluateAll((all) =>
    all.map((h) => ({
      id: h.closest("[data-clip-id]")?.getAttribute("data-clip-id") ?? "",
      bottom: h.getBoundingClientRect().bottom,
    })),
  );
  const last = handles.filter((h) => h.bottom <= viewHeight).at(-1);
  if (!last) throw new Error("no card in view");
  const from = ids.indexOf(last.id);
  const handle = card(page, last.id).getByTestId("drag-handle");
  const start = await handle.boundingBox();
  if (!start) throw new Error("no handle");
  const x = start.x + 20;
  await page.mouse.move(x, start.y + start.height / 2);
  await page.mouse.down();
  await page.mouse.move(x, start.y + 20, { steps: 4 });
  // Held at the bottom edge, the page scrolls on by itself: far enough that the card, brought
  // back up to the middle of the view, lands more than fifteen places down however soon the
  // poll sees it.
  await page.mouse.move(x, viewHeight - 4, { steps: 10 });
  await expect
    .poll(() => page.evaluate(() => window.scrollY), { timeout: 20_000 })
    .toBeGreaterThan(3200);
  await page.mouse.move(x, viewHeight / 2, { steps: 10 });
  await page.waitForTimeout(200);
  // The dragged card went along, under the pointer, far from its own place in the list.
  await expect(card(page, last.id)).toHaveCSS("opacity", "0.6");
  const carried = await card(page, last.id).getByTestId("drag-handle").boundingBox();
  expect(Math.abs((carried?.y ?? 0) - viewHeight / 2)).toBeLessThan(150);
  await page.mouse.up();
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 60)));

  // The dropped card stands among the cards around it, far below where it started.
  const drawn = await drawnCards(page);
  const dropped = drawn.find((c) => c.id === last.id);
  if (!dropped) throw new Error("the dropped card is not drawn");
  const to = dropped.place - 1;
  expect(to).toBeGreaterThan(from + 15);
  const expected = ids.filter((id) => id !== last.id);
  expected.splice(to, 0, last.id);
  expect(drawn.map((c) => c.id)).toEqual(drawn.map((c) => expected[c.place - 1]));

  await page.getByRole("button", { name: "Save Playlist" }).click();
  await expect.poll(() => messages(devserver)).toContain("Playlist saved.");
  expect(await storedItems(db, "Long")).toEqual(expected.map((id, i) => `${i}:${id}`));
});

test("Play All plays on into clips whose cards were never drawn", async ({ page, devserver }) => {
  await seedLong(page, devserver);
  // Every card ever put into the page.
  await page.evaluate(() => {
    const seen = new Set<string>();
    const note = () => {
      for (const c of document.querySelectorAll('[data-testid="clip-card"]')) {
        seen.add(c.getAttribute("data-clip-id") ?? "");
      }
    };
    note();
    new MutationObserver(note).observe(document.body, { childList: true, subtree: true });
    (window as unknown as { seenCards: Set<string> }).seenCards = seen;
  });
  const seen = () =>
    page.evaluate(() => [...(window as unknown as { seenCards: Set<string> }).seenCards]);
  const drawnAtStart = new Set(await seen());
  const target = ids.findIndex((id) => !drawnAtStart.has(id));
  expect(target).toBeGreaterThan(0);
  expect(target).toBeLessThan(40);
  await page.getByRole("button", { name: `Play All (${COUNT})` }).click();
  // Clip k plays from 0.018 k s to 0.018 k + 0.15 s: a time past the target's end comes only
  // from a later clip, so the queue has played the target.
  await expect
    .poll(() => page.getByTestId("player").evaluate((v: HTMLVideoElement) => v.currentTime), {
      timeout: 30_000,
    })
    .toBeGreaterThan((target * 18 + 150) / 1000);
  expect(await seen()).not.toContain(ids[target]);
});
