// Two analysts on one team library: two devservers (each with its own settings, as two
// computers) whose pages open the same PostgreSQL server, in Chromium. Runs where TIVRA_PG_URL
// names a server (make test's e2e suite starts one); skips elsewhere.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import type { Browser, Page } from "@playwright/test";
import { CLIP_CHANGED_ELSEWHERE } from "../../ui/data/clips";
import { failedWritesText, LOST_TEXT } from "../../ui/data/libraryStatus";
import type { LibrarySettings } from "../../ui/native/commands";
import { messages, screenshot } from "./calls";
import { type Devserver, expect, startDevserver, stopDevserver, test } from "./fixtures";
import {
  addClip,
  addClipTypes,
  addVideos,
  createTables,
  emptyServerLibrary,
  makeVideo,
  NO_SERVER,
  type Sql,
} from "./seed";

const SERVER_URL = process.env.TIVRA_PG_URL;
const PG_TEST_SERVER = resolve(__dirname, "../../scripts/pg-test-server");

test.skip(!SERVER_URL, NO_SERVER);

// The settings that open the server of `url` (postgres://user@host:port/database).
function serverSettings(url: string): LibrarySettings {
  const u = new URL(url);
  return {
    kind: "server",
    host: u.hostname,
    port: Number(u.port || 5432),
    database: decodeURIComponent(u.pathname.replace(/^\//, "")),
    user: decodeURIComponent(u.username),
    mediaFolder: "",
  };
}

let videoDir: string;
let videoPath: string;
test.beforeAll(() => {
  videoDir = mkdtempSync(join(tmpdir(), "tivra-team-"));
  videoPath = makeVideo(videoDir, "final.mp4", { seconds: 20, size: "320x180" });
});
test.afterAll(() => rmSync(videoDir, { recursive: true, force: true }));

// A new server library with a video, two clip types and the given clips.
async function seedServer(devserver: Devserver, url: string, clips: string[] = []): Promise<Sql> {
  await emptyServerLibrary(devserver, url);
  const db = await createTables(devserver, url);
  await addClipTypes(db, [
    { id: 1, name: "Attack", sort_order: 1 },
    { id: 2, name: "Defence", sort_order: 2 },
  ]);
  await addVideos(db, [{ id: "v1", name: "Final", path: videoPath }]);
  for (const [i, id] of clips.entries()) {
    await addClip(db, { id, video_id: "v1", clip_type_id: 1, start: 2 + i * 4, end: 4 + i * 4 });
  }
  return db;
}

// An analyst: a devserver (or the test's own) set to the library of `url`, and a page of it.
async function analyst(browser: Browser, devserver: Devserver, url: string): Promise<Page> {
  await devserver.invoke("set_library_settings", { settings: serverSettings(url) });
  const page = await (
    await browser.newContext({ viewport: { width: 1280, height: 800 } })
  ).newPage();
  await page.goto(`${devserver.url}blank?devtoken=${devserver.token}`);
  return page;
}

const duration = (page: Page) =>
  page.getByTestId("player").evaluate((v: HTMLVideoElement) => v.duration || 0);

async function openAnalysis(page: Page, devserver: Devserver): Promise<void> {
  await page.goto(`${devserver.url}videos/v1/analysis`);
  await expect.poll(() => duration(page), { timeout: 20_000 }).toBeGreaterThan(19);
}

// Pauses the player at `seconds`, then S there and E a second later, then Ctrl+S.
async function tagClip(page: Page, seconds: number): Promise<void> {
  for (const [time, key] of [
    [seconds, "s"],
    [seconds + 1, "e"],
  ] as const) {
    await page.getByTestId("player").evaluate(async (v: HTMLVideoElement, s) => {
      v.pause();
      const seeked = new Promise((r) => v.addEventListener("seeked", r, { once: true }));
      v.currentTime = s;
      await seeked;
    }, time);
    await page.keyboard.press(key);
  }
  await page.keyboard.press("Control+s");
}

const bars = (page: Page) => page.getByTestId("timeline-bar");
const card = (page: Page, id: string) =>
  page.locator(`[data-testid="clip-card"][data-clip-id="${id}"]`);

test.describe("two analysts on one team library", () => {
  let second: Devserver | undefined;
  test.afterEach(async () => {
    if (second) await stopDevserver(second);
    second = undefined;
  });

  test("a clip tagged by one is on the other's timeline within a second; a stale edit is refused", async ({
    browser,
    devserver,
  }) => {
    const url = SERVER_URL as string;
    second = await startDevserver();
    const db = await seedServer(devserver, url, ["c1"]);
    const ana = await analyst(browser, devserver, url);
    const ben = await analyst(browser, second, url);
    await openAnalysis(ana, devserver);
    await openAnalysis(ben, second);
    await expect(bars(ben)).toHaveCount(1);

    await tagClip(ana, 10);
    await expect
      .poll(async () => (await db.select("SELECT id FROM clips")).length, { intervals: [20] })
      .toBe(2);
    await expect(bars(ben)).toHaveCount(2, { timeout: 1000 });
    await screenshot(ben, "team-library-live.png");

    // Ben opens c1's form; Ana changes c1 meanwhile; Ben's save is refused and Ana's change
    // stays.
    await card(ben, "c1").getByRole("button", { name: "Edit clip" }).click();
    await card(ana, "c1").getByRole("button", { name: "Edit clip" }).click();
    await card(ana, "c1").getByPlaceholder("Subtitle").fill("Ana's");
    await card(ana, "c1").getByRole("button", { name: "Save" }).click();
    await expect(card(ana, "c1").getByTestId("edit-form")).toHaveCount(0);
    await card(ben, "c1").getByPlaceholder("End (seconds)").fill("9");
    await card(ben, "c1").getByRole("button", { name: "Save" }).click();
    await expect.poll(() => messages(second as Devserver)).toEqual([CLIP_CHANGED_ELSEWHERE]);
    expect(await db.select(`SELECT note, "end" FROM clips WHERE id = 'c1'`)).toEqual([
      { note: "Ana's", end: 4 },
    ]);

    // Back to the library on this computer: its own (empty) clips, nothing of the server's.
    await devserver.invoke("set_library_settings", {
      settings: { ...serverSettings(url), kind: "local" },
    });
    await ana.goto(`${devserver.url}videos`);
    await expect(ana.getByText("Final")).toHaveCount(0);
  });

  test("the server stopped mid-session: a banner, the failed change kept and stored by Retry", async ({
    browser,
  }) => {
    // A server of this test's own, so that stopping it stops no other test's, and an analyst
    // whose password file has its password.
    const folder = mkdtempSync(join(tmpdir(), "tivra-pg-"));
    const pg = (...args: string[]) =>
      execFileSync(PG_TEST_SERVER, [...args, folder], { encoding: "utf8" }).trim();
    try {
      pg("start");
      const url = pg("url");
      second = await startDevserver({ PGPASSFILE: join(folder, "pgpass") });
      const db = await seedServer(second, url);
      const ana = await analyst(browser, second, url);
      await openAnalysis(ana, second);

      // Stopped, its data kept, and later started again on the same port.
      pg("halt");
      await expect(ana.getByTestId("library-banner")).toContainText(LOST_TEXT);
      await tagClip(ana, 5);
      await expect(ana.getByTestId("library-banner")).toContainText(failedWritesText(1));
      await screenshot(ana, "team-library-lost.png");

      // Back again: Retry, as a user would, until the change is stored (the core may answer a
      // call made right after a failed reconnect with that failure at once).
      pg("restart");
      const banner = ana.getByTestId("library-banner");
      await expect(async () => {
        const retry = banner.getByRole("button", { name: "Retry" });
        if ((await retry.count()) > 0) await retry.click();
        await expect(banner).toHaveCount(0, { timeout: 1500 });
      }).toPass({ timeout: 20_000 });
      expect(await db.select(`SELECT start, "end" FROM clips`)).toEqual([{ start: 5, end: 6 }]);
      await expect(bars(ana)).toHaveCount(1);
    } finally {
      try {
        pg("stop");
      } catch {
        // stopped already
      }
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
