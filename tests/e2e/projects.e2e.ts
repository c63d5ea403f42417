// The projects page in Chromium against the real SQL bridge and the scripted dialogs.
import type { Page } from "@playwright/test";
import { DELETE_PROJECT_STATEMENTS, SELECT_PROJECTS } from "../../ui/data/projects";
import { CREATE_PROJECTS } from "../../ui/data/schema";
import { recordCalls, screenshot } from "./calls";
import { type Devserver, expect, test } from "./fixtures";
import { addClip, addProject, addVideos, link, type Sql, sql } from "./seed";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const ISO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

const cards = (page: Page) => page.getByTestId("project-card");
const card = (page: Page, name: string) =>
  cards(page).filter({ has: page.getByRole("button", { name, exact: true }) });
const cardNames = (page: Page) => page.locator(".pp-card-name");
const dialog = (page: Page) => page.getByRole("dialog");
const field = (page: Page) => dialog(page).getByRole("textbox", { name: "Competition Name" });
const projectRows = async (devserver: Devserver) =>
  (await sql(devserver)).select<{
    id: string;
    name: string;
    description: string;
    created_at: string;
  }>("SELECT * FROM projects ORDER BY created_at DESC");

// A new installation's start page has listed its (no) competitions, so the tables exist.
// Answers a client of the database.
async function tablesCreated(page: Page, devserver: Devserver): Promise<Sql> {
  await page.goto(devserver.url);
  await expect(page.getByRole("heading", { name: "Welcome to Tivra" })).toBeVisible();
  return sql(devserver);
}

// Three competitions, oldest first, and the page reloaded to show them.
async function threeProjects(page: Page, devserver: Devserver) {
  const db = await tablesCreated(page, devserver);
  const names = ["Alpha Cup", "Bravo League", "Charlie Open"];
  for (const [i, name] of names.entries()) {
    await addProject(db, {
      id: `0000000${i}-aaaa-4aaa-8aaa-00000000000${i}`,
      name,
      description: `about ${name}`,
      created_at: `2024-05-0${i + 1}T09:30:15.123Z`,
    });
  }
  await page.reload();
  await expect(cardNames(page)).toHaveText(["Charlie Open", "Bravo League", "Alpha Cup"]);
}

test.describe("projects page", () => {
  test("a new installation: every table, the welcome panel, then the first competition", async ({
    page,
    devserver,
  }) => {
    const db = await tablesCreated(page, devserver);
    const tables = await db.select<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
    );
    expect(tables.map((t) => t.name)).toEqual([
      "clip_drawings",
      "clip_labels",
      "clip_type_codes",
      "clip_types",
      "clips",
      "label_groups",
      "labels",
      "project_playlist_items",
      "project_playlists",
      "project_videos",
      "projects",
      "videos",
    ]);
    await expect(page.getByRole("img", { name: "Tivra Logo" })).toBeVisible();
    await expect(
      page.getByText(
        "Create your first competition to start analyzing matches, creating clips, and tracking performance.",
      ),
    ).toBeVisible();
    await expect(page.getByText("Your Competitions")).toHaveCount(0);
    await screenshot(page, "projects-welcome.png");

    await page.getByRole("button", { name: "Create Your First Competition" }).click();
    await expect(dialog(page).getByRole("heading")).toHaveText("Create New Competition");
    await expect(field(page)).toBeFocused();
    await expect(field(page)).toHaveAttribute("placeholder", "e.g., Champions League 2024");
    const border = () => field(page).evaluate((e) => getComputedStyle(e).borderColor);
    await field(page).fill("  Cup Final 2024  ");
    await page.waitForTimeout(250);
    expect(await border()).toBe("rgb(59, 130, 246)");
    await screenshot(page, "projects-create-dialog.png");
    await dialog(page).getByRole("heading").click();
    await page.waitForTimeout(250);
    expect(await border()).toBe("rgb(51, 65, 85)");
    await field(page).focus();
    await field(page).press("Enter");
    await expect(dialog(page)).toBeHidden();

    await expect(page.getByText("Your Competitions")).toBeVisible();
    await expect(page.locator(".pp-list-count")).toHaveText("1 competition");
    const [stored] = await projectRows(devserver);
    expect(stored).toMatchObject({ name: "Cup Final 2024", description: "" });
    expect(stored.id).toMatch(UUID);
    expect(stored.created_at).toMatch(ISO);
    await expect(card(page, "Cup Final 2024")).toContainText(`ID: ${stored.id.slice(0, 8)}...`);
    await expect(card(page, "Cup Final 2024")).toContainText("Click to open");

    await page.getByRole("button", { name: "New Competition" }).click();
    await expect(field(page)).toHaveValue("");
    await field(page).fill("Summer Derby");
    await dialog(page).getByRole("button", { name: "Create" }).click();
    await expect(cardNames(page)).toHaveText(["Summer Derby", "Cup Final 2024"]);
    await expect(page.locator(".pp-list-count")).toHaveText("2 competitions");
    await screenshot(page, "projects-list.png");
  });

  test("blank names create nothing, Escape empties the field, a double press stores once", async ({
    page,
    devserver,
  }) => {
    await tablesCreated(page, devserver);
    await page.getByRole("button", { name: "New Competition" }).click();
    await field(page).fill("   ");
    await dialog(page).getByRole("button", { name: "Create" }).click();
    await field(page).press("Enter");
    await expect(dialog(page)).toBeVisible();
    await expect(field(page)).toHaveValue("   ");

    await field(page).fill("Draft");
    await page.keyboard.press("Escape");
    await expect(dialog(page)).toBeHidden();
    await page.getByRole("button", { name: "New Competition" }).click();
    await expect(field(page)).toHaveValue("");
    expect(await projectRows(devserver)).toEqual([]);

    // Two presses of Enter before the first insert has answered.
    await field(page).fill("Derby");
    await field(page).evaluate((input) => {
      for (let i = 0; i < 2; i++) {
        input.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
      }
    });
    await expect(dialog(page)).toBeHidden();
    await expect(page.locator(".pp-list-count")).toHaveText("1 competition");
    expect((await projectRows(devserver)).map((p) => p.name)).toEqual(["Derby"]);
  });

  test("the optional description is stored trimmed, edited with the name and shown on the competition's page", async ({
    page,
    devserver,
  }) => {
    await tablesCreated(page, devserver);
    const description = dialog(page).getByRole("textbox", { name: "Description" });
    await page.getByRole("button", { name: "Create Your First Competition" }).click();
    await field(page).fill("Spring Cup");
    await description.fill("  Group stage, away games  ");
    await screenshot(page, "projects-create-description.png");
    await description.press("Enter");
    await expect(dialog(page)).toBeHidden();
    await page.getByRole("button", { name: "New Competition" }).click();
    await expect(description).toHaveValue("");
    await field(page).fill("No Notes Open");
    await field(page).press("Enter");
    await expect(cardNames(page)).toHaveText(["No Notes Open", "Spring Cup"]);
    expect((await projectRows(devserver)).map((p) => [p.name, p.description])).toEqual([
      ["No Notes Open", ""],
      ["Spring Cup", "Group stage, away games"],
    ]);

    // The edit dialog shows the description; emptying it stores the empty text.
    await card(page, "Spring Cup").getByRole("button", { name: "Edit competition name" }).click();
    await expect(dialog(page).getByRole("heading")).toHaveText("Edit Competition Name");
    await expect(description).toHaveValue("Group stage, away games");
    await description.fill("Knockout rounds");
    await dialog(page).getByRole("button", { name: "Save" }).click();
    await expect(dialog(page)).toBeHidden();
    await card(page, "No Notes Open")
      .getByRole("button", { name: "Edit competition name" })
      .click();
    await expect(description).toHaveValue("");
    await description.fill("   ");
    await dialog(page).getByRole("button", { name: "Save" }).click();
    await expect(dialog(page)).toBeHidden();
    expect((await projectRows(devserver)).map((p) => [p.name, p.description])).toEqual([
      ["No Notes Open", ""],
      ["Spring Cup", "Knockout rounds"],
    ]);

    await card(page, "Spring Cup").getByRole("button", { name: "Spring Cup", exact: true }).click();
    await expect(page.getByText("Knockout rounds", { exact: true })).toBeVisible();
  });

  test("renaming keeps the place and only the name; blanks and Escape change nothing", async ({
    page,
    devserver,
  }) => {
    await threeProjects(page, devserver);
    const edit = () =>
      card(page, "Bravo League").getByRole("button", { name: "Edit competition name" }).click();

    await edit();
    await expect(dialog(page).getByRole("heading")).toHaveText("Edit Competition Name");
    await expect(field(page)).toBeFocused();
    await expect(field(page)).toHaveValue("Bravo League");
    await expect(field(page)).toHaveAttribute("placeholder", "Enter new name");
    await field(page).fill("Changed my mind");
    await page.keyboard.press("Escape");
    await expect(dialog(page)).toBeHidden();

    await edit();
    await expect(field(page)).toHaveValue("Bravo League");
    await field(page).fill("  ");
    await dialog(page).getByRole("button", { name: "Save" }).click();
    await expect(dialog(page)).toBeVisible();
    await field(page).fill("  Bravo United ");
    await field(page).press("Enter");
    await expect(dialog(page)).toBeHidden();

    await expect(cardNames(page)).toHaveText(["Charlie Open", "Bravo United", "Alpha Cup"]);
    expect((await projectRows(devserver)).map((p) => [p.name, p.description])).toEqual([
      ["Charlie Open", "about Charlie Open"],
      ["Bravo United", "about Bravo League"],
      ["Alpha Cup", "about Alpha Cup"],
    ]);
  });

  test("deleting asks first and keeps the videos, their clips and other competitions' links", async ({
    page,
    devserver,
  }) => {
    const db = await tablesCreated(page, devserver);
    await addProject(db, {
      id: "p-doomed",
      name: "Doomed",
      created_at: "2024-05-02T10:00:00.000Z",
    });
    await addProject(db, { id: "p-kept", name: "Kept", created_at: "2024-05-01T10:00:00.000Z" });
    for (const id of ["v1", "v2"]) {
      await addVideos(db, [{ id, name: id, created_at: "2024-05-01 10:00:00" }]);
      await addClip(db, { id: `c-${id}`, video_id: id });
      await link(db, "p-doomed", id);
    }
    await link(db, "p-kept", "v1");
    await db.execute(
      "INSERT INTO project_playlists (id, project_id, name, created_at) VALUES ($1, $2, $3, $4)",
      ["playlist_1", "p-doomed", "Best of", "2024-05-02T11:00:00.000Z"],
    );
    await page.reload();
    await expect(cardNames(page)).toHaveText(["Doomed", "Kept"]);

    const question = 'Are you sure you want to delete "Doomed"? This action cannot be undone.';
    const bin = card(page, "Doomed").getByRole("button", { name: "Delete competition" });
    const calls = recordCalls(page);
    await devserver.queueDialogAnswers("Cancel");
    await bin.click();
    await expect.poll(async () => (await devserver.shownDialogs()).length).toBe(1);
    await expect(cardNames(page)).toHaveText(["Doomed", "Kept"]);

    await devserver.queueDialogAnswers("Ok");
    await bin.click();
    await expect(cardNames(page)).toHaveText(["Kept"]);
    // Deleted once: the cancelled question sent nothing (it would have before the second).
    expect(calls.filter((call) => call.query.startsWith("DELETE"))).toEqual(
      DELETE_PROJECT_STATEMENTS.map((query) => ({ cmd: "plugin:sql|execute", query })),
    );
    await expect(page.locator(".pp-list-count")).toHaveText("1 competition");
    expect((await devserver.shownDialogs()).map((d) => [d.kind, d.message, d.buttons])).toEqual([
      ["message", question, "OkCancel"],
      ["message", question, "OkCancel"],
    ]);

    const left = async (query: string) => (await db.select(query)).map(Object.values);
    expect(await left("SELECT id FROM projects")).toEqual([["p-kept"]]);
    expect(await left("SELECT id FROM videos ORDER BY id")).toEqual([["v1"], ["v2"]]);
    expect(await left("SELECT id FROM clips ORDER BY id")).toEqual([["c-v1"], ["c-v2"]]);
    expect(await left("SELECT project_id, video_id FROM project_videos")).toEqual([
      ["p-kept", "v1"],
    ]);
    expect(await left("SELECT id FROM project_playlists")).toEqual([["playlist_1"]]);
  });

  test("only the name and the footer open a competition; the header leads to the library and the clip types", async ({
    page,
    devserver,
  }) => {
    const db = await tablesCreated(page, devserver);
    const id = "5b0e7c1a-1d2e-4f3a-8b4c-5d6e7f8a9b0c";
    await addProject(db, { id, name: "Open Me" });
    await page.goto(`${devserver.url}projects`);
    const target = card(page, "Open Me");
    const box = await target.boundingBox();
    if (!box) throw new Error("no card");

    // The card's padding, the space beside the name and the ID line do nothing: the first
    // open that follows is the only step the history takes.
    const history = () => page.evaluate(() => window.history.length);
    const before = await history();
    await target.click({ position: { x: 6, y: 6 } });
    await target.click({ position: { x: box.width - 110, y: 24 } });
    await target.getByText("ID: 5b0e7c1a...").click();
    await expect(page).toHaveURL(`${devserver.url}projects`);

    for (const open of [
      () => target.getByRole("button", { name: "Open Me", exact: true }).click(),
      () => target.getByText("Click to open").click(),
      () => target.locator(".pp-card-footer").click({ position: { x: box.width - 40, y: 20 } }),
    ]) {
      await open();
      await expect(page).toHaveURL(`${devserver.url}projects/${id}`);
      await expect(page.locator("h1")).toHaveText("Open Me");
      expect(await history()).toBe(before + 1);
      await page.goBack();
      await expect(cardNames(page)).toHaveText(["Open Me"]);
    }

    await page.getByRole("button", { name: "Video Library" }).click();
    await expect(page).toHaveURL(`${devserver.url}videos`);
    await page.goBack();
    await page.getByRole("button", { name: "Clip Types" }).click();
    await expect(page).toHaveURL(`${devserver.url}clip-types`);
  });

  test("shows the loading view while the list loads, and nothing else under the header", async ({
    page,
    devserver,
  }) => {
    await tablesCreated(page, devserver);
    let release = () => {};
    const held = new Promise<void>((r) => {
      release = r;
    });
    await page.route(`${devserver.url}ipc`, async (route) => {
      if (route.request().postDataJSON()?.args?.query === SELECT_PROJECTS) await held;
      await route.continue();
    });
    await page.reload();
    await expect(page.getByRole("status")).toHaveText("Loading competitions...");
    await expect(page.getByText("Welcome to Tivra")).toHaveCount(0);
    await expect(page.getByRole("button", { name: "New Competition" })).toBeVisible();
    release();
    await expect(page.getByRole("status")).toHaveCount(0);
    await expect(page.getByText("Welcome to Tivra")).toBeVisible();
  });

  test("database failures are reported; the dialog keeps its name and the list loads again", async ({
    page,
    devserver,
    consoleLines,
  }) => {
    const db = await tablesCreated(page, devserver);
    // A table of the wrong shape: inserting and listing both fail.
    await db.execute("DROP TABLE projects");
    await db.execute("CREATE TABLE projects (x)");

    await page.getByRole("button", { name: "Create Your First Competition" }).click();
    await field(page).fill("Cup");
    await field(page).press("Enter");
    await expect
      .poll(async () => (await devserver.shownDialogs()).map((d) => d.message))
      .toEqual(["Failed to create competition."]);
    await expect(dialog(page)).toBeVisible();
    await expect(field(page)).toHaveValue("Cup");
    await page.keyboard.press("Escape");

    await page.reload();
    await expect(
      page.getByRole("heading", { name: "Competitions could not be loaded" }),
    ).toBeVisible();
    await expect(page.locator(".tv-empty")).toContainText("no such column: created_at");
    await expect(page.getByText("Welcome to Tivra")).toHaveCount(0);
    expect((await devserver.shownDialogs()).map((d) => d.message)).toEqual([
      "Failed to create competition.",
      "Failed to load competitions.",
    ]);
    expect(consoleLines.some((l) => l.startsWith("Error creating competition:"))).toBe(true);
    expect(consoleLines.some((l) => l.startsWith("Error loading competitions:"))).toBe(true);

    await db.execute("DROP TABLE projects");
    await db.execute(CREATE_PROJECTS);
    await page.getByRole("button", { name: "Try Again" }).click();
    await expect(page.getByText("Welcome to Tivra")).toBeVisible();
  });
});
