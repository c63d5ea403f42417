// The application frame in Chromium: the route table, the shared widgets, the dialog
// operations against the scripted dialogs, and the schema through the real SQL bridge.
//
// Widgets and modules are reached through the widget check view ("?widget-check"), which
// shows every shared widget and puts the dialog operations and the data layer on
// `window.__tivraCheck`.
import { existsSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import type { JSHandle, Page } from "@playwright/test";
import type * as data from "../../ui/data";
import type * as dialogs from "../../ui/widgets/dialogs";
import { type Devserver, expect, OUTPUT_DIR, test } from "./fixtures";

type Check = { dialogs: typeof dialogs; data: typeof data };

async function openCheck(page: Page, devserver: Devserver): Promise<JSHandle<Check>> {
  await page.goto(`${devserver.url}projects?widget-check`);
  return (await page.waitForFunction(
    () => (window as unknown as { __tivraCheck?: Check }).__tivraCheck,
  )) as JSHandle<Check>;
}

async function screenshot(page: Page, name: string) {
  mkdirSync(OUTPUT_DIR, { recursive: true });
  await page.screenshot({ path: join(OUTPUT_DIR, name) });
}

const counts = (page: Page) => page.getByTestId("counts");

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

test.describe("Modal", () => {
  test("closes on Escape, the overlay, ✕ and Cancel, never from inside or on confirm", async ({
    page,
    devserver,
  }) => {
    await openCheck(page, devserver);
    const dialog = page.getByRole("dialog");
    const open = () => page.getByRole("button", { name: "Open dialog" }).click();

    await page.keyboard.press("Escape");
    await expect(counts(page)).toContainText("closes 0,");

    await open();
    await expect(dialog.getByRole("textbox")).toBeFocused();
    await dialog.getByRole("textbox").fill("Cup Final");
    await screenshot(page, "frame-modal.png");
    await dialog.getByText("Name", { exact: true }).click();
    await dialog.getByRole("heading").click();
    await dialog.getByRole("button", { name: "Create" }).click();
    await dialog.getByRole("button", { name: "Create" }).click();
    // A text selection dragged from the field out onto the overlay does not close it.
    const field = await dialog.getByRole("textbox").boundingBox();
    if (!field) throw new Error("no field");
    await page.mouse.move(field.x + 5, field.y + field.height / 2);
    await page.mouse.down();
    await page.mouse.move(5, 5, { steps: 4 });
    await page.mouse.up();
    await expect(dialog).toBeVisible();
    await expect(dialog.getByRole("textbox")).toHaveValue("Cup Final");
    await expect(counts(page)).toContainText("closes 0, confirms 2");

    const closers: [string, () => Promise<void>][] = [
      ["Escape with the focus in the field", () => page.keyboard.press("Escape")],
      ["a click on the overlay", () => page.mouse.click(10, 10)],
      ["✕", () => dialog.getByRole("button", { name: "Close" }).click()],
      ["Cancel", () => dialog.getByRole("button", { name: "Cancel" }).click()],
    ];
    for (const [i, [what, close]] of closers.entries()) {
      if (i > 0) await open();
      await expect(dialog, what).toBeVisible();
      await close();
      await expect(dialog, what).toBeHidden();
      await expect(counts(page), what).toContainText(`closes ${i + 1}, confirms 2`);
    }
    // Escape with the focus nowhere in the dialog closes it too.
    await open();
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press("Escape");
    await expect(dialog).toBeHidden();
    await expect(counts(page)).toContainText("closes 5, confirms 2");
  });

  test("without a confirm action there is no footer", async ({ page, devserver }) => {
    await openCheck(page, devserver);
    await page.getByRole("button", { name: "Open notice" }).click();
    const dialog = page.getByRole("dialog");
    await expect(dialog).toContainText("Notice");
    await expect(dialog.getByRole("button")).toHaveText(["✕"]);
    await expect(page.locator(".tv-modal-footer")).toHaveCount(0);
    await page.keyboard.press("Escape");
    await expect(dialog).toBeHidden();
  });

  test("covers the window above everything with a panel 90% wide within 400–500 px", async ({
    page,
    devserver,
  }) => {
    await openCheck(page, devserver);
    for (const [viewport, panelWidth] of [
      [1280, 500],
      [500, 450],
      [420, 400],
    ]) {
      await page.setViewportSize({ width: viewport, height: 800 });
      await page.getByRole("button", { name: "Open dialog" }).click();
      const overlay = page.getByTestId("modal-overlay");
      expect(await overlay.boundingBox()).toEqual({ x: 0, y: 0, width: viewport, height: 800 });
      expect(await overlay.evaluate((e) => getComputedStyle(e).zIndex)).toBe("1000");
      expect(await overlay.evaluate((e) => getComputedStyle(e).backgroundColor)).toBe(
        "rgba(0, 0, 0, 0.8)",
      );
      expect((await page.getByRole("dialog").boundingBox())?.width).toBe(panelWidth);
      await page.keyboard.press("Escape");
    }
  });
});

test.describe("Button and Card", () => {
  const style = (page: Page, name: string) =>
    page.getByRole("button", { name, exact: true }).evaluate((e) => {
      const s = getComputedStyle(e);
      return {
        background: `${s.backgroundColor} ${s.backgroundImage}`,
        color: s.color,
        padding: s.padding,
        fontSize: s.fontSize,
        fontWeight: s.fontWeight,
        radius: s.borderRadius,
        opacity: s.opacity,
        cursor: s.cursor,
      };
    });
  const BLUE = "linear-gradient(135deg, rgb(59, 130, 246), rgb(37, 99, 235))";
  const DARK_BLUE = "linear-gradient(135deg, rgb(37, 99, 235), rgb(29, 78, 216))";

  test("sizes, variants and hover colours; disabled buttons ignore clicks and keep colours", async ({
    page,
    devserver,
  }) => {
    await openCheck(page, devserver);
    await page.mouse.move(0, 0);
    const cases = [
      {
        name: "Small",
        rest: { background: `rgba(0, 0, 0, 0) ${BLUE}`, color: "rgb(255, 255, 255)" },
        hover: { background: `rgba(0, 0, 0, 0) ${DARK_BLUE}`, color: "rgb(255, 255, 255)" },
        size: { padding: "4px 12px", fontSize: "12px" },
      },
      {
        name: "Medium",
        rest: { background: `rgba(0, 0, 0, 0) ${BLUE}` },
        hover: { background: `rgba(0, 0, 0, 0) ${DARK_BLUE}` },
        size: { padding: "6px 16px", fontSize: "13px" },
      },
      {
        name: "Large",
        rest: { background: `rgba(0, 0, 0, 0) ${BLUE}` },
        hover: { background: `rgba(0, 0, 0, 0) ${DARK_BLUE}` },
        size: { padding: "10px 24px", fontSize: "14px" },
      },
      {
        name: "Secondary",
        rest: { background: "rgba(59, 130, 246, 0.1) none", color: "rgb(96, 165, 250)" },
        hover: { background: "rgba(59, 130, 246, 0.2) none", color: "rgb(147, 197, 253)" },
        size: { padding: "6px 16px", fontSize: "13px" },
      },
      {
        name: "Disabled",
        rest: { background: `rgba(0, 0, 0, 0) ${BLUE}`, opacity: "0.5", cursor: "not-allowed" },
        hover: { background: `rgba(0, 0, 0, 0) ${BLUE}`, opacity: "0.5" },
        size: { padding: "6px 16px" },
      },
      {
        name: "Disabled secondary",
        rest: { background: "rgba(59, 130, 246, 0.1) none", color: "rgb(96, 165, 250)" },
        hover: { background: "rgba(59, 130, 246, 0.1) none", color: "rgb(96, 165, 250)" },
        size: {},
      },
    ];
    for (const c of cases) {
      const rest = await style(page, c.name);
      expect(rest, c.name).toMatchObject({
        ...c.rest,
        ...c.size,
        fontWeight: "500",
        radius: "8px",
      });
      await page.getByRole("button", { name: c.name, exact: true }).hover({ force: true });
      expect(await style(page, c.name), `${c.name} under the pointer`).toMatchObject(c.hover);
      await page.mouse.move(0, 0);
    }
    for (const name of ["Disabled", "Disabled secondary"]) {
      await page.getByRole("button", { name, exact: true }).click({ force: true });
      await page.getByRole("button", { name, exact: true }).dispatchEvent("click");
    }
    await expect(counts(page)).toContainText("clicks 0,");
  });

  test("hoverable cards rise with a blue border; only cards with an action show a hand", async ({
    page,
    devserver,
  }) => {
    await openCheck(page, devserver);
    const look = (id: string) =>
      page.getByTestId(id).evaluate((e) => {
        const s = getComputedStyle(e);
        return { transform: s.transform, border: s.borderColor, cursor: s.cursor };
      });
    const cards = [
      { id: "card-clickable", hover: "matrix(1, 0, 0, 1, 0, -2)", border: "rgb(59, 130, 246)" },
      { id: "card-hoverable", hover: "matrix(1, 0, 0, 1, 0, -2)", border: "rgb(59, 130, 246)" },
      { id: "card-plain", hover: "none", border: "rgb(51, 65, 85)" },
    ];
    for (const card of cards) {
      expect(await look(card.id), card.id).toEqual({
        transform: "none",
        border: "rgb(51, 65, 85)",
        cursor: card.id === "card-clickable" ? "pointer" : "auto",
      });
      await page.getByTestId(card.id).hover();
      await page.waitForTimeout(350);
      expect(await look(card.id), card.id).toMatchObject({
        transform: card.hover,
        border: card.border,
      });
    }
    await page.mouse.move(0, 0);
    await page.waitForTimeout(350);
    expect((await look("card-hoverable")).transform).toBe("none");
    await page.getByTestId("card-clickable").click();
    await page.getByTestId("card-plain").click();
    await expect(counts(page)).toContainText("card clicks 1");
    await screenshot(page, "frame-widgets.png");
  });
});

test.describe("dialog operations", () => {
  test("the ask dialog confirms only on its confirming label", async ({ page, devserver }) => {
    const check = await openCheck(page, devserver);
    const asks = [
      { options: { title: "Delete Video", kind: "warning" }, answer: "Yes", yes: true },
      { options: { title: "Delete Video", kind: "warning" }, answer: "No", yes: false },
      { options: "Delete Clip", answer: "Yes", yes: true },
      { options: { okLabel: "Delete", cancelLabel: "Keep" }, answer: "Delete", yes: true },
      { options: { okLabel: "Delete", cancelLabel: "Keep" }, answer: "Keep", yes: false },
      { options: { okLabel: "Delete", cancelLabel: "Keep" }, answer: "Yes", yes: false },
      { options: { cancelLabel: "Keep" }, answer: "Yes", yes: true },
    ] as const;
    await devserver.queueDialogAnswers(...asks.map((a) => a.answer));
    const results = await check.evaluate(async (c, asks) => {
      const out: boolean[] = [];
      for (const a of asks) out.push(await c.dialogs.askDialog("Delete this?", a.options));
      return out;
    }, asks);
    expect(results).toEqual(asks.map((a) => a.yes));
    const shown = await devserver.shownDialogs();
    expect(
      shown.map(({ kind, title, message, messageKind, buttons }) => ({
        kind,
        title,
        message,
        messageKind,
        buttons,
      })),
    ).toEqual([
      ...Array(2).fill({
        kind: "message",
        title: "Delete Video",
        message: "Delete this?",
        messageKind: "warning",
        buttons: "YesNo",
      }),
      {
        kind: "message",
        title: "Delete Clip",
        message: "Delete this?",
        messageKind: null,
        buttons: "YesNo",
      },
      ...Array(3).fill({
        kind: "message",
        title: null,
        message: "Delete this?",
        messageKind: null,
        buttons: { OkCancelCustom: ["Delete", "Keep"] },
      }),
      {
        kind: "message",
        title: null,
        message: "Delete this?",
        messageKind: null,
        buttons: { OkCancelCustom: ["Yes", "Keep"] },
      },
    ]);
  });

  test("file dialogs, the message box and the awaited confirmation box", async ({
    page,
    devserver,
  }) => {
    const check = await openCheck(page, devserver);
    const open = {
      multiple: false,
      directory: false,
      filters: [{ name: "Video", extensions: ["mp4", "mov", "mkv", "avi", "m4v"] }],
    };
    const save = {
      title: "Save Highlight Video",
      defaultPath: "highlight.mp4",
      filters: [{ name: "MP4 Video", extensions: ["mp4"] }],
    };
    await devserver.queueDialogAnswers("/m/final.mp4", null, "/out/h.mp4", null, "Ok", "Cancel");
    const results = await check.evaluate(
      async (c, { open, save }) => {
        const d = c.dialogs;
        return [
          await d.openFileDialog(open),
          await d.openFileDialog(open),
          await d.saveFileDialog(save),
          await d.saveFileDialog(save),
          await d.confirmBox("Delete playlist?"),
          await d.confirmBox("Delete playlist?"),
          typeof d.messageBox("Failed to load videos."),
        ];
      },
      { open, save },
    );
    expect(results).toEqual(["/m/final.mp4", null, "/out/h.mp4", null, true, false, "undefined"]);
    await expect.poll(async () => (await devserver.shownDialogs()).length).toBe(7);
    const shown = await devserver.shownDialogs();
    expect(shown.map((d) => [d.kind, d.message ?? d.title, d.buttons])).toEqual([
      ["open", null, null],
      ["open", null, null],
      ["save", "Save Highlight Video", null],
      ["save", "Save Highlight Video", null],
      ["message", "Delete playlist?", "OkCancel"],
      ["message", "Delete playlist?", "OkCancel"],
      ["message", "Failed to load videos.", null],
    ]);
    expect(shown[0].options).toMatchObject(open);
    expect(shown[2].options).toMatchObject(save);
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
  };
  const UNIQUE: Record<string, string[]> = {
    project_videos: ["project_id,video_id"],
    clip_types: ["name"],
  };

  test("a fresh database ends with the seven tables and their exact columns", async ({
    page,
    devserver,
  }) => {
    const check = await openCheck(page, devserver);
    const file = join(devserver.configDir, "com.tivra.tivra-desk", "tivra-desk.db");
    const schema = await check.evaluate(async (c) => {
      const db = await c.data.openDatabase();
      if ((await c.data.openDatabase()) !== db) throw new Error("a second client");
      const tables = await db.select<{ name: string }>(
        "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid",
      );
      const out: Record<string, { columns: string[]; unique: string[]; rows: number }> = {};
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
        out[name] = {
          columns: info.map(
            (col) =>
              `${col.name} ${col.type}${col.pk ? " PK" : ""}${col.notnull ? " NOT NULL" : ""}` +
              `${col.dflt_value === null ? "" : ` DEFAULT ${col.dflt_value}`}`,
          ),
          unique,
          rows: n,
        };
      }
      return out;
    });
    expect(Object.keys(schema)).toEqual(Object.keys(COLUMNS));
    for (const [table, columns] of Object.entries(COLUMNS)) {
      expect(schema[table], table).toEqual({ columns, unique: UNIQUE[table] ?? [], rows: 0 });
    }
    expect(existsSync(file)).toBe(true);
  });

  test("an old videos table gets bookmark with NULLs; the upgrade's failure is ignored", async ({
    page,
    devserver,
  }) => {
    const check = await openCheck(page, devserver);
    const result = await check.evaluate(async (c) => {
      const { Database, DATABASE_URL, ensureSchema, upgradeBookmarkColumn, BOOKMARK_UPGRADE } =
        c.data;
      const db = await Database.load(DATABASE_URL);
      // The videos table of an earlier build, with two rows.
      await db.execute(
        "CREATE TABLE videos (id TEXT PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, file_hash TEXT, duration REAL, created_at TEXT NOT NULL)",
      );
      for (const id of ["a", "b"]) {
        await db.execute(
          "INSERT INTO videos (id, name, path, created_at) VALUES ($1, $2, $3, datetime('now'))",
          [id, `Match ${id}`, `/m/${id}.mp4`],
        );
      }
      await ensureSchema(db);
      await upgradeBookmarkColumn(db);
      const upgraded = await db.select("SELECT id, bookmark FROM videos ORDER BY id");
      // On a current table the statement fails; the upgrade swallows that and the next
      // statement runs.
      const refused = await db.execute(BOOKMARK_UPGRADE).then(
        () => "ran",
        (e: unknown) => String(e),
      );
      await upgradeBookmarkColumn(db);
      await db.execute(
        "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ($1, $2, $3, $4, datetime('now'))",
        ["c", "Match c", "/m/c.mp4", "/m/c.mp4"],
      );
      const after = await db.select("SELECT id, bookmark FROM videos ORDER BY id");
      return { upgraded, refused, after };
    });
    expect(result.upgraded).toEqual([
      { id: "a", bookmark: null },
      { id: "b", bookmark: null },
    ]);
    expect(result.refused).toMatch(/^error returned from database: .*duplicate column/);
    expect(result.after).toEqual([
      { id: "a", bookmark: null },
      { id: "b", bookmark: null },
      { id: "c", bookmark: "/m/c.mp4" },
    ]);
  });

  test("the project routines run against the real database", async ({ page, devserver }) => {
    const check = await openCheck(page, devserver);
    const result = await check.evaluate(async (c) => {
      const d = c.data;
      const first = await d.createProject("First");
      await new Promise((r) => setTimeout(r, 5));
      const second = await d.createProject("Second", "with a description");
      await d.updateProject(first.id, "First, renamed");
      await d.updateProject(second.id, "Second", "");
      const db = await d.openDatabase();
      for (const project of [first, second]) {
        await db.execute(
          "INSERT INTO project_videos (id, project_id, video_id, created_at) VALUES ($1, $2, $3, datetime('now'))",
          [d.newId(), project.id, "v1"],
        );
      }
      const listed = await d.listProjects();
      await d.deleteProject(second.id);
      const links = await db.select<{ project_id: string }>(
        "SELECT project_id FROM project_videos",
      );
      return { first, listed, left: await d.listProjects(), links };
    });
    expect(result.listed.map((p) => [p.name, p.description])).toEqual([
      ["Second", ""],
      ["First, renamed", ""],
    ]);
    expect(result.listed[1]).toEqual({ ...result.first, name: "First, renamed" });
    expect(result.left.map((p) => p.id)).toEqual([result.first.id]);
    expect(result.links).toEqual([{ project_id: result.first.id }]);
  });
});
