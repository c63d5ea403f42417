// Every page at the window's minimum size (1024×768) and on a full-HD screen, with long
// names where users give them: screenshots for the eye under test-output/layout-*, and
// checks of what must not happen at the small size (wrapped titles, stacked header buttons).
import type { Locator, Page } from "@playwright/test";
import { screenshot } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import { card, PROJECT, seedProject } from "./playbackProject";
import { addProject, link } from "./seed";

const SIZES = [
  { width: 1024, height: 768 },
  { width: 1920, height: 1080 },
];

const LONG_NAME = "Northern Regional Youth Championship Spring Season";

async function seed(devserver: Devserver) {
  const { db } = await seedProject(devserver);
  await db.execute("UPDATE projects SET name = $1, description = $2 WHERE id = $3", [
    LONG_NAME,
    "Group stage and knockout rounds, home and away",
    PROJECT,
  ]);
  // Older than the long-named one, so they share its row and the next.
  await addProject(db, { id: "p2", name: "Cup", created_at: "2024-04-01T10:00:00.000Z" });
  await link(db, "p2", "A");
  await addProject(db, { id: "p3", name: "Friendly", created_at: "2024-03-01T10:00:00.000Z" });
}

// Lines of text an element's box holds.
async function lines(element: Locator): Promise<number> {
  return element.evaluate((el) => {
    const style = getComputedStyle(el);
    const lineHeight =
      Number.parseFloat(style.lineHeight) || Number.parseFloat(style.fontSize) * 1.2;
    const height = el.getBoundingClientRect().height;
    return Math.round(height / lineHeight);
  });
}

// Whether the elements stand side by side in one row: every one overlaps every other
// vertically.
async function inOneRow(elements: Locator): Promise<boolean> {
  const boxes = await elements.evaluateAll((els) =>
    els.map((el) => {
      const r = el.getBoundingClientRect();
      return { top: r.top, bottom: r.bottom };
    }),
  );
  return Math.max(...boxes.map((b) => b.top)) < Math.min(...boxes.map((b) => b.bottom));
}

async function checkFrame(page: Page, small: boolean) {
  const title = page.locator(".tv-title");
  await expect(title).toBeVisible();
  if (!small) return;
  expect.soft(await lines(title), "title lines").toBe(1);
  expect.soft(await inOneRow(page.locator(".tv-page-actions > *")), "header buttons").toBe(true);
}

for (const size of SIZES) {
  const small = size.width === 1024;
  const name = (page: string) => `layout-${size.width}x${size.height}-${page}.png`;

  test(`every page at ${size.width}×${size.height}`, async ({ page, devserver }) => {
    test.setTimeout(120_000);
    await page.setViewportSize(size);
    await seed(devserver);

    await page.goto(devserver.url);
    await expect(page.locator(".pp-card-name")).toHaveCount(3);
    await screenshot(page, name("projects"));
    await checkFrame(page, small);
    // The footers of the first row's cards line up, also beside a card whose name wraps.
    const footerTops = await page
      .locator(".pp-card-footer")
      .evaluateAll((els) =>
        els.slice(0, 2).map((el) => Math.round(el.getBoundingClientRect().top)),
      );
    expect.soft(footerTops[0], "card footers").toBe(footerTops[1]);

    await page.goto(`${devserver.url}projects/${PROJECT}`);
    await expect(page.getByText("Linked Videos")).toBeVisible();
    await expect(page.getByText("Click to analyze").first()).toBeVisible();
    await screenshot(page, name("project-detail"));
    await checkFrame(page, small);

    await page.goto(`${devserver.url}projects/${PROJECT}/add-video`);
    await expect(page.locator(".tv-title")).not.toBeEmpty();
    await screenshot(page, name("add-video"));
    await checkFrame(page, small);

    await page.goto(`${devserver.url}videos`);
    await expect(page.getByTestId("video-card")).toHaveCount(2);
    await screenshot(page, name("video-library"));
    await checkFrame(page, small);

    await page.goto(`${devserver.url}clip-types`);
    await expect(page.getByText("Defence").first()).toBeVisible();
    await screenshot(page, name("clip-types"));
    await checkFrame(page, small);

    await page.goto(`${devserver.url}videos/A/analysis`);
    await expect(page.getByTestId("clip-timeline")).toBeVisible({ timeout: 20_000 });
    await screenshot(page, name("analysis"));

    // The playback page before anything plays, then playing: the list stays where it was.
    await page.goto(`${devserver.url}projects/${PROJECT}/playback`);
    await page.getByRole("heading", { name: /^Clips \(/ }).waitFor();
    await screenshot(page, name("playback"));
    await checkFrame(page, small);
    const heading = page.getByRole("heading", { name: /^Clips \(/ });
    // Where the list's heading lies on the page (not in the window, which scrolls to the card).
    const headingAt = () => heading.evaluate((h) => h.getBoundingClientRect().top + window.scrollY);
    const before = await headingAt();
    await card(page, "c2").getByRole("button", { name: "📍 Go" }).click();
    await expect(page.getByTestId("clip-timeline")).toBeVisible({ timeout: 20_000 });
    await expect(page.getByTestId("timeline-time")).toHaveText("0:01.00");
    expect.soft(await headingAt(), "list moved").toBe(before);
    await screenshot(page, name("playback-playing"));
  });
}
