// The project detail page in Chromium against the real SQL bridge: totals read one video
// after another, the empty view, and where its buttons and cards lead.
import type { Page } from "@playwright/test";
import { SELECT_VIDEO_TOTALS } from "../../ui/data/clips";
import { screenshot } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import { addClip, addProject, addVideos, createTables, link, type Sql } from "./seed";

const heading = (page: Page) => page.locator(".pd-heading");
const videoCards = (page: Page) => page.getByTestId("video-card");
const totals = (page: Page) => page.getByTestId("project-totals");

// A competition with two linked videos: "Semi Final" with clips of 30.5 s and 40.7 s (one of
// a clip type that no longer exists) and the newer "Final" without clips; a third video,
// with a clip, is linked only to another competition.
async function matchDay(devserver: Devserver): Promise<Sql> {
  const db = await createTables(devserver);
  await addProject(db, {
    id: "p1",
    name: "Cup 2024",
    description: "Group stage and finals",
    created_at: "2024-05-01T09:00:00.000Z",
  });
  await addProject(db, { id: "p2", name: "Other", created_at: "2024-05-02T09:00:00.000Z" });
  await addVideos(db, [
    { id: "v-semi", name: "Semi Final", created_at: "2024-05-01 10:00:00" },
    { id: "v-final", name: "Final", created_at: "2024-05-03 10:00:00" },
    { id: "v-other", name: "Elsewhere", created_at: "2024-05-04 10:00:00" },
  ]);
  await addClip(db, { id: "c1", video_id: "v-semi", clip_type_id: 1, start: 10, end: 40.5 });
  await addClip(db, { id: "c2", video_id: "v-semi", clip_type_id: 99, start: 100, end: 140.7 });
  await addClip(db, { id: "c3", video_id: "v-other", clip_type_id: 1, start: 0, end: 600 });
  await link(db, "p1", "v-semi");
  await link(db, "p1", "v-final");
  await link(db, "p2", "v-other");
  return db;
}

test.describe("project detail page", () => {
  test("totals over every clip, read one video after another; newest video first; cards open the analysis", async ({
    page,
    devserver,
  }) => {
    const db = await matchDay(devserver);

    // Hold every totals statement a little, and record the statements in the order sent.
    const sent: { query: string; values: unknown[] }[] = [];
    await page.route(`${devserver.url}ipc`, async (route) => {
      const body = JSON.parse(route.request().postData() ?? "{}");
      if (body.cmd === "plugin:sql|select") {
        sent.push({ query: body.args.query, values: body.args.values });
        if (body.args.query === SELECT_VIDEO_TOTALS) {
          await new Promise((r) => setTimeout(r, 400));
        }
      }
      await route.continue();
    });
    await page.goto(`${devserver.url}projects/p1`);
    // Nothing of the list or the totals shows before the last video's totals have arrived.
    await expect(page.getByRole("status")).toHaveText("Loading videos...");
    await expect(heading(page)).toHaveText("Linked Videos (2 videos)");
    await expect(videoCards(page)).toHaveCount(0);
    await expect(totals(page)).toHaveCount(0);

    await expect(videoCards(page)).toHaveCount(2);
    expect(sent).toEqual([
      { query: "SELECT * FROM projects WHERE id = $1", values: ["p1"] },
      {
        query:
          "SELECT v.* FROM videos v INNER JOIN project_videos pv ON pv.video_id = v.id WHERE pv.project_id = $1 ORDER BY v.created_at DESC",
        values: ["p1"],
      },
      ...["v-final", "v-semi"].map((id) => ({
        query:
          'SELECT COUNT(*) as count, SUM("end" - start) as total_duration FROM clips WHERE video_id = $1',
        values: [id],
      })),
    ]);

    await expect(page.locator("h1")).toHaveText("Cup 2024");
    await expect(page.locator(".tv-subtitle")).toHaveText("Group stage and finals");
    await expect(page.locator(".pd-video-name")).toHaveText(["Final", "Semi Final"]);
    await expect(videoCards(page).nth(0).locator(".pd-strip")).toHaveText(
      /^Clips\s*0\s*Duration\s*0 sec$/,
    );
    await expect(videoCards(page).nth(1).locator(".pd-strip")).toHaveText(
      /^Clips\s*2\s*Duration\s*1 min 11 sec$/,
    );
    await expect(videoCards(page).nth(1)).toContainText("Click to analyze");
    await expect(totals(page).locator(".pd-total")).toHaveText([
      /^2\s*Total Videos$/,
      /^2\s*Total Clips$/,
      /^1 min 11 sec\s*Total Clip Duration$/,
    ]);
    await screenshot(page, "project-detail.png");

    await videoCards(page)
      .nth(1)
      .click({ position: { x: 300, y: 100 } });
    await expect(page).toHaveURL(`${devserver.url}videos/v-semi/analysis`);
    await page.goBack();
    await expect(heading(page)).toHaveText("Linked Videos (2 videos)");

    // Unlinking one video elsewhere: the count reads singular.
    await db.execute("DELETE FROM project_videos WHERE video_id = $1", ["v-semi"]);
    await page.reload();
    await expect(heading(page)).toHaveText("Linked Videos (1 video)");
    await expect(totals(page).locator(".pd-total")).toHaveText([
      /^1\s*Total Videos$/,
      /^0\s*Total Clips$/,
      /^0 sec\s*Total Clip Duration$/,
    ]);
  });

  test("without linked videos: the empty view, no totals, no count; the buttons lead on", async ({
    page,
    devserver,
  }) => {
    await addProject(await createTables(devserver), { id: "p-empty", name: "Quiet Cup" });
    const start = `${devserver.url}projects/p-empty`;
    await page.goto(start);
    await expect(page.getByRole("heading", { name: "No videos linked yet" })).toBeVisible();
    await expect(page.getByText("Link your first video to start analysis")).toBeVisible();
    await expect(heading(page)).toHaveText("Linked Videos");
    await expect(totals(page)).toHaveCount(0);
    await expect(page.locator("h1")).toHaveText("Quiet Cup");
    // The empty description shows no subtitle.
    await expect(page.locator(".tv-subtitle")).toHaveCount(0);
    await screenshot(page, "project-detail-empty.png");

    const leads = [
      { button: "Link Video", to: "projects/p-empty/add-video" },
      { button: "Link Video (+)", to: "projects/p-empty/add-video" },
      { button: "Watch Competition Clips (All Clips)", to: "projects/p-empty/playback" },
      { button: "Back to Competitions", to: "projects" },
    ];
    for (const { button, to } of leads) {
      await page.getByRole("button", { name: button, exact: true }).click();
      await expect(page, button).toHaveURL(`${devserver.url}${to}`);
      await page.goto(start);
    }
  });

  test("an id that names no competition shows an empty title and otherwise works", async ({
    page,
    devserver,
  }) => {
    await createTables(devserver);
    await page.goto(`${devserver.url}projects/no-such-id`);
    await expect(page.getByRole("heading", { name: "No videos linked yet" })).toBeVisible();
    await expect(page.locator("h1")).toHaveText("");
    await expect(page.locator(".tv-subtitle")).toHaveCount(0);
    await page.getByRole("button", { name: "Link Video (+)" }).click();
    await expect(page).toHaveURL(`${devserver.url}projects/no-such-id/add-video`);
  });

  test("a failing statement is reported; the linked videos still show, without figures", async ({
    page,
    devserver,
    consoleLines,
  }) => {
    const db = await matchDay(devserver);
    await db.execute("DROP TABLE clips");
    await page.goto(`${devserver.url}projects/p1`);
    await expect(videoCards(page)).toHaveCount(2);
    await expect
      .poll(async () => (await devserver.shownDialogs()).map((d) => d.message))
      .toEqual(["Failed to load competition."]);
    expect(consoleLines.some((l) => l.startsWith("Error loading competition:"))).toBe(true);
    await expect(page.locator(".pd-strip")).toHaveCount(0);
    await expect(totals(page)).toHaveCount(0);
  });
});
