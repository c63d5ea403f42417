// The application frame in Chromium: the route table, the shared widgets as the pages draw
// them (what only a real browser can tell: layout, computed colours, hover), and the schema
// the pages create and upgrade through the real SQL bridge. The widgets' behaviour is tested
// beside them with Vitest.
import { existsSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import { messages, screenshot } from "./calls";
import { expect, test } from "./fixtures";
import { addProject, addVideos, createTables, link, sql } from "./seed";

test.describe("routes", () => {
  // What each page shows in its header, whether the page itself or its stand-in is in place.
  const routes = [
    { path: "/", shows: "Competition Analysis Platform" },
    { path: "/projects", shows: "Competition Analysis Platform" },
    { path: "/projects/p-1", shows: "Watch Competition Clips (All Clips)" },
    { path: "/projects/p-1/add-video", shows: "Link Video to Project" },
    { path: "/projects/p-1/playback", shows: "Competition Clips" },
    { path: "/videos", shows: "Manage your video files" },
    { path: "/videos/v%2042/analysis", shows: "Back to Competition" },
    { path: "/clip-types", shows: "Manage clip categories and their display order" },
  ];

  test("each of the eight paths shows its page, also after a reload", async ({
    page,
    devserver,
  }) => {
    for (const route of routes) {
      await page.goto(`${devserver.url}${route.path.slice(1)}`);
      await expect(page.getByText(route.shows, { exact: true }), route.path).toBeVisible();
      if (route.path === "/") await screenshot(page, "frame-projects.png");
    }
    await page.goto(`${devserver.url}videos`);
    await page.reload();
    await expect(page.getByText("Manage your video files", { exact: true })).toBeVisible();
  });

  test("pages read their parameters and move on through the window's history", async ({
    page,
    devserver,
  }) => {
    await page.goto(devserver.url);
    await page.evaluate(() => {
      (window as unknown as { marker: number }).marker = 1;
    });
    const steps: [string, string][] = [
      ["Video Library", "videos"],
      ["Back to Competitions", "projects"],
    ];
    for (const [button, path] of steps) {
      await page.getByRole("button", { name: button, exact: true }).click();
      await expect(page).toHaveURL(`${devserver.url}${path}`);
    }
    await page.goBack();
    await expect(page.getByText("Manage your video files", { exact: true })).toBeVisible();
    await page.goBack();
    await expect(page.getByText("Competition Analysis Platform")).toBeVisible();
    // The route's id leads back to its project.
    await page.evaluate(() => history.pushState(null, "", "/projects/p-9/playback"));
    await page.evaluate(() => dispatchEvent(new PopStateEvent("popstate")));
    await page.getByRole("button", { name: "Back to Competition", exact: true }).click();
    await expect(page).toHaveURL(`${devserver.url}projects/p-9`);
    await page.getByRole("button", { name: "Link Video (+)" }).click();
    await expect(page).toHaveURL(`${devserver.url}projects/p-9/add-video`);
    await page.getByRole("button", { name: "Back to Project", exact: true }).click();
    await expect(page).toHaveURL(`${devserver.url}projects/p-9`);
    // Nothing reloaded on the way.
    expect(await page.evaluate(() => (window as unknown as { marker?: number }).marker)).toBe(1);
  });

  test("a path that matches no route shows an empty window and no message", async ({
    page,
    devserver,
    consoleLines,
  }) => {
    for (const path of ["nope", "projects/p-1/edit", "videos/v-1", "clip-types/1"]) {
      await page.goto(`${devserver.url}${path}`);
      await page.waitForLoadState("networkidle");
      // The page script has run (the call function is there) and rendered nothing.
      expect(await page.evaluate(() => typeof window.__TIVRA_IPC__)).toBe("function");
      await expect(page.locator("#root"), path).toBeEmpty();
    }
    expect(await devserver.shownDialogs()).toEqual([]);
    expect(consoleLines).toEqual([]);
  });
});

test.describe("widgets on the pages", () => {
  const look = (locator: Locator) =>
    locator.evaluate((e) => {
      const s = getComputedStyle(e);
      return {
        background: `${s.backgroundColor} ${s.backgroundImage}`,
        color: s.color,
        padding: s.padding,
        fontSize: s.fontSize,
        fontWeight: s.fontWeight,
        radius: s.borderRadius,
        transform: s.transform,
        border: s.borderColor,
        cursor: s.cursor,
      };
    });
  const BLUE = "linear-gradient(135deg, rgb(59, 130, 246), rgb(37, 99, 235))";
  const DARK_BLUE = "linear-gradient(135deg, rgb(37, 99, 235), rgb(29, 78, 216))";
  const SLATE = "rgb(51, 65, 85)";

  test("buttons: sizes and variants, at rest and under the pointer", async ({
    page,
    devserver,
  }) => {
    await page.goto(devserver.url);
    await expect(page.getByText("Welcome to Tivra")).toBeVisible();
    await page.mouse.move(0, 0);
    const cases = [
      {
        name: "Create Your First Competition",
        rest: { background: `rgba(0, 0, 0, 0) ${BLUE}`, color: "rgb(255, 255, 255)" },
        hover: { background: `rgba(0, 0, 0, 0) ${DARK_BLUE}`, color: "rgb(255, 255, 255)" },
        size: { padding: "10px 24px", fontSize: "14px" },
      },
      {
        name: "New Competition",
        rest: { background: `rgba(0, 0, 0, 0) ${BLUE}` },
        hover: { background: `rgba(0, 0, 0, 0) ${DARK_BLUE}` },
        size: { padding: "6px 16px", fontSize: "13px" },
      },
      {
        name: "Video Library",
        rest: { background: "rgba(59, 130, 246, 0.1) none", color: "rgb(96, 165, 250)" },
        hover: { background: "rgba(59, 130, 246, 0.2) none", color: "rgb(147, 197, 253)" },
        size: { padding: "6px 16px", fontSize: "13px", border: SLATE },
      },
    ];
    for (const c of cases) {
      const button = page.getByRole("button", { name: c.name, exact: true });
      expect(await look(button), c.name).toMatchObject({
        ...c.rest,
        ...c.size,
        fontWeight: "500",
        radius: "8px",
        cursor: "pointer",
      });
      await button.hover();
      expect(await look(button), `${c.name} under the pointer`).toMatchObject(c.hover);
      await page.mouse.move(0, 0);
    }
  });

  test("cards: hoverable ones rise with a blue border; only cards with an action show a hand", async ({
    page,
    devserver,
  }) => {
    const db = await createTables(devserver);
    await addProject(db, { id: "p1", name: "Cup" });
    await addVideos(db, [{ id: "v1", name: "Final" }]);
    await link(db, "p1", "v1");
    const cards = [
      // A competition's card has no action of its own (its name and footer open it).
      { path: "", card: (p: Page) => p.getByTestId("project-card"), rises: true, hand: false },
      // The totals are plain cards.
      { path: "projects/p1", card: (p: Page) => p.locator(".pd-total").first(), rises: false },
      {
        path: "projects/p1",
        card: (p: Page) => p.getByTestId("video-card"),
        rises: true,
        hand: true,
      },
    ];
    for (const [i, c] of cards.entries()) {
      await page.goto(`${devserver.url}${c.path}`);
      const card = c.card(page);
      await card.waitFor();
      await page.mouse.move(0, 0);
      await expect.poll(async () => (await look(card)).transform, `card ${i}`).toBe("none");
      expect(await look(card), `card ${i}`).toMatchObject({
        background: "rgb(30, 41, 59) none",
        radius: "12px",
        padding: "16px",
        border: SLATE,
        cursor: c.hand ? "pointer" : "auto",
      });
      await card.hover({ position: { x: 5, y: 5 } });
      await expect
        .poll(async () => (await look(card)).transform, `card ${i} under the pointer`)
        .toBe(c.rises ? "matrix(1, 0, 0, 1, 0, -2)" : "none");
      await expect
        .poll(async () => (await look(card)).border, `card ${i} under the pointer`)
        .toBe(c.rises ? "rgb(59, 130, 246)" : SLATE);
    }
    await screenshot(page, "frame-cards.png");
  });

  test("the dialog covers the window above everything with a panel 90% wide within 400–500 px", async ({
    page,
    devserver,
  }) => {
    await page.goto(devserver.url);
    for (const [viewport, panelWidth] of [
      [1280, 500],
      [500, 450],
      [420, 400],
    ]) {
      await page.setViewportSize({ width: viewport, height: 800 });
      await page.getByRole("button", { name: "New Competition", exact: true }).click();
      const overlay = page.getByTestId("modal-overlay");
      expect(await overlay.boundingBox()).toEqual({ x: 0, y: 0, width: viewport, height: 800 });
      expect(await overlay.evaluate((e) => getComputedStyle(e).zIndex)).toBe("1000");
      expect(await overlay.evaluate((e) => getComputedStyle(e).backgroundColor)).toBe(
        "rgba(0, 0, 0, 0.8)",
      );
      const panel = page.getByRole("dialog");
      expect((await panel.boundingBox())?.width).toBe(panelWidth);
      expect(await look(panel)).toMatchObject({
        background: "rgb(15, 23, 42) none",
        border: SLATE,
        radius: "16px",
      });
      if (viewport === 1280) await screenshot(page, "frame-modal.png");
      await page.keyboard.press("Escape");
      await expect(panel).toBeHidden();
    }
  });
});

test.describe("schema", () => {
  // PRAGMA table_info rows written as declarations.
  const COLUMNS: Record<string, string[]> = {
    projects: ["id TEXT PK", "name TEXT NOT NULL", "description TEXT", "created_at TEXT NOT NULL"],
    videos: [
      "id TEXT PK",
      "name TEXT NOT NULL",
      "path TEXT NOT NULL",
      "bookmark TEXT",
      "file_hash TEXT",
      "duration REAL",
      "created_at TEXT NOT NULL",
    ],
    project_videos: [
      "id TEXT PK",
      "project_id TEXT NOT NULL",
      "video_id TEXT NOT NULL",
      "created_at TEXT NOT NULL",
    ],
    clips: [
      "id TEXT PK",
      "video_id TEXT NOT NULL",
      "clip_type_id INTEGER NOT NULL",
      "start REAL NOT NULL",
      "end REAL NOT NULL",
      "note TEXT",
      "created_at TEXT NOT NULL",
    ],
    clip_types: [
      "id INTEGER PK",
      "name TEXT NOT NULL",
      "sort_order INTEGER NOT NULL",
      "created_at TEXT NOT NULL",
    ],
    project_playlists: [
      "id TEXT PK",
      "project_id TEXT NOT NULL",
      "name TEXT NOT NULL",
      "created_at TEXT NOT NULL",
    ],
    project_playlist_items: [
      "id TEXT PK",
      "playlist_id TEXT NOT NULL",
      "clip_id TEXT NOT NULL",
      "sort_order INTEGER NOT NULL",
      "is_hidden INTEGER NOT NULL DEFAULT 0",
    ],
    clip_type_codes: [
      "clip_type_id INTEGER PK",
      "hotkey TEXT",
      "mode TEXT NOT NULL DEFAULT 'window'",
      "lead_seconds REAL NOT NULL DEFAULT 5",
      "lag_seconds REAL NOT NULL DEFAULT 5",
      "color TEXT",
    ],
    label_groups: [
      "id TEXT PK",
      "name TEXT NOT NULL",
      "sort_order INTEGER NOT NULL",
      "color TEXT",
      "allow_several INTEGER NOT NULL DEFAULT 0",
      "created_at TEXT NOT NULL",
    ],
    labels: [
      "id TEXT PK",
      "group_id TEXT NOT NULL",
      "name TEXT NOT NULL",
      "sort_order INTEGER NOT NULL",
      "hotkey TEXT",
      "created_at TEXT NOT NULL",
    ],
    clip_labels: ["clip_id TEXT PK NOT NULL", "label_id TEXT PK NOT NULL"],
    clip_drawings: [
      "id TEXT PK",
      "clip_id TEXT NOT NULL",
      "at_seconds REAL NOT NULL",
      "hold_seconds REAL NOT NULL DEFAULT 3",
      "shapes TEXT NOT NULL",
      "created_at TEXT NOT NULL",
      "updated_at TEXT NOT NULL",
    ],
  };
  const UNIQUE: Record<string, string[]> = {
    project_videos: ["project_id,video_id"],
    clip_types: ["name"],
    clip_type_codes: ["hotkey"],
    label_groups: ["name"],
    labels: ["hotkey", "group_id,name"],
  };

  test("the start page makes a fresh database with every table and its exact columns", async ({
    page,
    devserver,
  }) => {
    const file = join(devserver.configDir, "com.tivra.tivra-desk", "tivra-desk.db");
    await page.goto(devserver.url);
    await expect(page.getByText("Welcome to Tivra")).toBeVisible();
    const db = await sql(devserver);
    const tables = await db.select<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid",
    );
    const schema: Record<string, { columns: string[]; unique: string[]; rows: number }> = {};
    for (const { name } of tables) {
      const info = await db.select<{
        name: string;
        type: string;
        notnull: number;
        dflt_value: string | null;
        pk: number;
      }>("SELECT * FROM pragma_table_info($1)", [name]);
      const indexes = await db.select<{ name: string }>(
        "SELECT name FROM pragma_index_list($1) WHERE origin = 'u' ORDER BY name",
        [name],
      );
      const unique: string[] = [];
      for (const index of indexes) {
        const cols = await db.select<{ name: string }>(
          "SELECT name FROM pragma_index_info($1) ORDER BY seqno",
          [index.name],
        );
        unique.push(cols.map((col) => col.name).join(","));
      }
      const [{ n }] = await db.select<{ n: number }>(`SELECT COUNT(*) AS n FROM ${name}`);
      schema[name] = {
        columns: info.map(
          (col) =>
            `${col.name} ${col.type}${col.pk ? " PK" : ""}${col.notnull ? " NOT NULL" : ""}` +
            `${col.dflt_value === null ? "" : ` DEFAULT ${col.dflt_value}`}`,
        ),
        unique,
        rows: n,
      };
    }
    expect(Object.keys(schema)).toEqual(Object.keys(COLUMNS));
    for (const [table, columns] of Object.entries(COLUMNS)) {
      expect(schema[table], table).toEqual({ columns, unique: UNIQUE[table] ?? [], rows: 0 });
    }
    expect(existsSync(file)).toBe(true);
  });

  test("a videos table of an earlier build gains bookmark with NULLs and keeps its rows", async ({
    page,
    devserver,
    consoleLines,
  }) => {
    const db = await sql(devserver);
    await db.execute(
      "CREATE TABLE videos (id TEXT PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, file_hash TEXT, duration REAL, created_at TEXT NOT NULL)",
    );
    for (const [id, day] of [
      ["a", "01"],
      ["b", "02"],
    ]) {
      await db.execute("INSERT INTO videos (id, name, path, created_at) VALUES ($1, $2, $3, $4)", [
        id,
        `Match ${id}`,
        `/m/${id}.mp4`,
        `2024-05-${day} 10:00:00`,
      ]);
    }
    const names = page.getByTestId("video-card").getByRole("heading");
    await page.goto(`${devserver.url}videos`);
    await expect(names).toHaveText(["Match b", "Match a"]);
    expect(await db.select("SELECT id, name, bookmark FROM videos ORDER BY id")).toEqual([
      { id: "a", name: "Match a", bookmark: null },
      { id: "b", name: "Match b", bookmark: null },
    ]);
    // On the current table the upgrade fails; the page passes over that and lists on.
    await page.reload();
    await expect(names).toHaveText(["Match b", "Match a"]);
    expect(await db.select("SELECT name FROM pragma_table_info('videos')")).toHaveLength(7);
    expect(await messages(devserver)).toEqual([]);
    expect(consoleLines.filter((line) => line.startsWith("Error"))).toEqual([]);
  });
});
