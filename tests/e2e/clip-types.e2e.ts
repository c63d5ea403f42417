// The clip types page in Chromium against the real database: the table and its order,
// adding through the dialog, editing in the row, and deleting.
import type { Page } from "@playwright/test";
import { messages, screenshot, shownDialogs } from "./calls";
import { expect, test } from "./fixtures";
import { addClipTypes, createTables, sql } from "./seed";

const rows = (page: Page) => page.locator(".tv-clip-table tbody tr");
// Each row as its cells' texts: position, name, sort order.
const table = (page: Page) =>
  rows(page).evaluateAll((trs) =>
    trs.map((tr) =>
      Array.from(tr.querySelectorAll("td"), (td) => td.textContent ?? "").slice(0, 3),
    ),
  );
const dialog = (page: Page) => page.getByRole("dialog");
const nameField = (page: Page) => dialog(page).getByPlaceholder("e.g., Goal, Foul, Corner");
const sortField = (page: Page) => dialog(page).getByPlaceholder("1, 2, 3...");
const row = (page: Page, name: string) =>
  rows(page).filter({ has: page.locator(".tv-clip-name").getByText(name, { exact: true }) });

async function addType(page: Page, name: string, sortOrder: string) {
  await page.getByRole("button", { name: "Add Clip Type" }).first().click();
  await nameField(page).fill(name);
  await sortField(page).fill(sortOrder);
  await dialog(page).getByRole("button", { name: "Add", exact: true }).click();
}

test("types are added through the dialog and listed by sort order, then name", async ({
  page,
  devserver,
  consoleLines,
}) => {
  // Before the tables exist the list cannot load, and the page says so.
  await page.goto(`${devserver.url}clip-types`);
  await expect.poll(() => messages(devserver)).toEqual(["Failed to load clip types."]);
  await expect.poll(() => consoleLines.join("\n")).toMatch(/^Error loading clip types: /m);

  await createTables(devserver);
  await page.goto(`${devserver.url}clip-types`);
  await expect(page.getByRole("heading", { name: "No clip types yet" })).toBeVisible();
  await expect(page.getByText("Add your first clip type to get started")).toBeVisible();
  await page.locator(".tv-empty").getByRole("button", { name: "Add Clip Type" }).click();
  await expect(dialog(page)).toContainText("Add New Clip Type");
  await expect(dialog(page)).toContainText("Lower numbers appear first in the list");
  await expect(nameField(page)).toBeFocused();
  await expect(sortField(page)).toHaveAttribute("type", "number");

  await dialog(page).getByRole("button", { name: "Add", exact: true }).click();
  await expect
    .poll(() => messages(devserver))
    .toEqual(["Failed to load clip types.", "Clip name is required."]);

  // Text the number field cannot read is no number, although the field calls it empty.
  await nameField(page).fill("attack");
  await sortField(page).pressSequentially("1e");
  await dialog(page).getByRole("button", { name: "Add", exact: true }).click();
  await expect
    .poll(() => messages(devserver))
    .toEqual([
      "Failed to load clip types.",
      "Clip name is required.",
      "Sort order must be a number.",
    ]);

  // Enter adds nothing: the dialog has no keyboard shortcut.
  await sortField(page).fill("1");
  await sortField(page).press("Enter");
  await nameField(page).press("Enter");
  await expect(dialog(page)).toBeVisible();
  const db = await sql(devserver);
  expect(await db.select("SELECT name FROM clip_types")).toEqual([]);
  // A double click adds once (a second insert would be refused as a duplicate).
  await dialog(page).getByRole("button", { name: "Add", exact: true }).dblclick();
  await expect(dialog(page)).toBeHidden();

  await addType(page, "Zone", "1");
  await addType(page, "  Goal  ", "");
  await addType(page, "Free kick", "-1.5");
  await expect(rows(page)).toHaveCount(4);
  await expect
    .poll(() => table(page))
    .toEqual([
      ["1", "Free kick", "-1.5"],
      ["2", "Goal", "0"],
      ["3", "Zone", "1"],
      ["4", "attack", "1"],
    ]);
  expect(await db.select("SELECT id, name, sort_order FROM clip_types ORDER BY id")).toEqual([
    { id: 1, name: "attack", sort_order: 1 },
    { id: 2, name: "Zone", sort_order: 1 },
    { id: 3, name: "Goal", sort_order: 0 },
    { id: 4, name: "Free kick", sort_order: -1.5 },
  ]);
  expect(await messages(devserver)).toHaveLength(3);
  await screenshot(page, "clip-types.png");

  // Closing the dialog empties its fields.
  await page.getByRole("button", { name: "Add Clip Type" }).click();
  await nameField(page).fill("Offside");
  await sortField(page).fill("9");
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Add Clip Type" }).click();
  await expect(nameField(page)).toHaveValue("");
  await expect(sortField(page)).toHaveValue("");
  await screenshot(page, "clip-types-add.png");
});

test("names are unique letter for letter; the row editor refuses bad input and keeps it", async ({
  page,
  devserver,
  consoleLines,
}) => {
  const db = await createTables(devserver);
  await addClipTypes(db, [
    { name: "Goal", sort_order: 1 },
    { name: "Foul", sort_order: 2 },
  ]);
  await page.goto(`${devserver.url}clip-types`);
  await expect(rows(page)).toHaveCount(2);

  await addType(page, "Goal", "5");
  await expect
    .poll(() => messages(devserver))
    .toEqual(["Failed to add clip type. Name might already exist."]);
  await expect.poll(() => consoleLines.join("\n")).toMatch(/^Error adding clip type: /m);
  await expect(nameField(page)).toHaveValue("Goal");
  await expect(sortField(page)).toHaveValue("5");
  await nameField(page).fill("goal");
  await dialog(page).getByRole("button", { name: "Add", exact: true }).click();
  await expect(dialog(page)).toBeHidden();
  await expect
    .poll(() => table(page))
    .toEqual([
      ["1", "Goal", "1"],
      ["2", "Foul", "2"],
      ["3", "goal", "5"],
    ]);

  const nameEditor = page.getByRole("textbox", { name: "Clip name" });
  const sortEditor = page.getByRole("textbox", { name: "Sort order" });
  const save = page.getByRole("button", { name: "Save" });
  await row(page, "Foul").getByRole("button", { name: "Edit" }).click();
  await expect(nameEditor).toBeFocused();
  await expect(nameEditor).toHaveValue("Foul");
  await expect(sortEditor).toHaveValue("2");
  await screenshot(page, "clip-types-editing.png");

  const refusals = [
    { name: "Goal", order: "2", says: "Failed to update clip type." },
    { name: "Foul", order: "abc", says: "Sort order must be a number." },
    { name: "  ", order: "2", says: "Clip name is required." },
  ];
  for (const [i, r] of refusals.entries()) {
    await nameEditor.fill(r.name);
    await sortEditor.fill(r.order);
    await save.click();
    await expect
      .poll(async () => (await messages(devserver)).slice(1), r.says)
      .toEqual(refusals.slice(0, i + 1).map((x) => x.says));
    await expect(nameEditor).toHaveValue(r.name);
    await expect(sortEditor).toHaveValue(r.order);
  }
  await expect.poll(() => consoleLines.join("\n")).toMatch(/^Error updating clip type: /m);

  // Another row's pencil moves the editor there; Cancel stores nothing.
  await row(page, "goal").getByRole("button", { name: "Edit" }).click();
  await expect(nameEditor).toHaveCount(1);
  await expect(nameEditor).toHaveValue("goal");
  await page.getByRole("button", { name: "Cancel" }).click();
  await expect(nameEditor).toHaveCount(0);

  // A blank sort order is 0, white space around a name is dropped.
  await row(page, "Foul").getByRole("button", { name: "Edit" }).click();
  await nameEditor.fill("  Foul play ");
  await sortEditor.fill("  ");
  await save.click();
  await expect(nameEditor).toHaveCount(0);
  await expect
    .poll(() => table(page))
    .toEqual([
      ["1", "Foul play", "0"],
      ["2", "Goal", "1"],
      ["3", "goal", "5"],
    ]);
  expect(await db.select("SELECT name, sort_order FROM clip_types WHERE id = 2")).toEqual([
    { name: "Foul play", sort_order: 0 },
  ]);
});

test("deleting asks first; the highest id is given again to the next type", async ({
  page,
  devserver,
}) => {
  const db = await createTables(devserver);
  await addClipTypes(db, [
    { name: "Goal", sort_order: 1 },
    { name: "Foul", sort_order: 2 },
    { name: "Corner", sort_order: 3 },
  ]);
  await page.goto(`${devserver.url}clip-types`);
  const question = {
    kind: "message",
    title: "Delete Clip Type",
    message:
      'Are you sure you want to delete "Corner"?\nThis will affect all clips using this type.',
    messageKind: "warning",
    buttons: "YesNo",
  };

  await devserver.queueDialogAnswers("No");
  await row(page, "Corner").getByRole("button", { name: "Delete" }).click();
  await expect.poll(() => shownDialogs(devserver)).toEqual([question]);
  await expect(rows(page)).toHaveCount(3);

  await devserver.queueDialogAnswers("Yes");
  await row(page, "Corner").getByRole("button", { name: "Delete" }).click();
  await expect(rows(page)).toHaveCount(2);
  expect(await shownDialogs(devserver)).toEqual([question, question]);

  await addType(page, "Penalty", "3");
  await expect(rows(page)).toHaveCount(3);
  expect(await db.select("SELECT id, name FROM clip_types ORDER BY id")).toEqual([
    { id: 1, name: "Goal" },
    { id: 2, name: "Foul" },
    { id: 3, name: "Penalty" },
  ]);
});
