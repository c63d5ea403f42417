// Files Tivra was asked to open ("tivra FILE...", "Open with Tivra") in Chromium against the
// real core: the video library offers them one at a time through its add dialog, with the
// usual texts and checks, and adds nothing before "Add".
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { messages, screenshot } from "./calls";
import { expect, test } from "./fixtures";
import { sql } from "./seed";

const addDialog = (page: Page) => page.getByRole("dialog");
const nameField = (page: Page) => addDialog(page).getByPlaceholder("e.g., Final Match Highlights");
const addButton = (page: Page) => addDialog(page).getByRole("button", { name: "Add", exact: true });

test("offered files come one at a time in the add dialog; only Add stores one, no file chooser opens", async ({
  page,
  devserver,
}) => {
  const file = (name: string) => {
    const path = join(devserver.tmpDir, name);
    writeFileSync(path, "not really a video");
    return path;
  };
  const derby = file("Derby Final.mp4");
  const second = file("second half.MKV");
  const notes = file("notes.txt");
  const missing = join(devserver.tmpDir, "gone.mov");
  await devserver.offerFiles(derby, second, notes, missing, derby);

  await page.goto(`${devserver.url}videos`);
  await expect(addDialog(page)).toContainText("Add New Video");
  await expect(nameField(page)).toHaveValue("Derby Final");
  await expect(nameField(page)).toBeFocused();
  await expect(addDialog(page).locator(".tv-file-strip")).toHaveText("📁 Derby Final.mp4");
  await screenshot(page, "offered-file-dialog.png");

  // The usual name check; the dialog stays with its file.
  await nameField(page).fill("   ");
  await addButton(page).click();
  await expect.poll(() => messages(devserver)).toEqual(["Video name is required."]);
  await expect(addDialog(page).locator(".tv-file-strip")).toHaveText("📁 Derby Final.mp4");

  await nameField(page).fill("  Derby  ");
  await addButton(page).click();
  // The next file follows in a fresh dialog; closing it adds nothing.
  await expect(nameField(page)).toHaveValue("second half");
  await expect(addDialog(page).locator(".tv-file-strip")).toHaveText("📁 second half.MKV");
  await expect(page.getByTestId("video-card").getByRole("heading")).toHaveText(["Derby"]);
  await page.keyboard.press("Escape");

  // A file the chooser would not offer is told and dropped. The message box does not wait, so
  // the two boxes come in either order.
  await expect
    .poll(async () => (await messages(devserver)).sort())
    .toEqual([
      'Cannot add "gone.mov": the file was not found.',
      'Cannot add "notes.txt": only MP4, MOV, MKV, AVI and M4V videos can be added.',
      // "Derby Final.mp4" holds no video: asked first, and added on the scripted "Yes".
      "This file does not look like a video that can be played. Add it anyway?",
      "Video name is required.",
    ]);
  await expect(addDialog(page)).toBeHidden();

  const db = await sql(devserver);
  const rows = await db.select<Record<string, unknown>>("SELECT name, path, bookmark FROM videos");
  expect(rows).toEqual([{ name: "Derby", path: derby, bookmark: derby }]);
  expect((await devserver.shownDialogs()).map((d) => d.kind)).not.toContain("open");

  // Taken once: entering the page again offers nothing, and "Add Video" is the usual flow.
  await page.getByRole("button", { name: "Back to Competitions" }).click();
  await page.getByRole("button", { name: "Video Library" }).click();
  await page.getByRole("button", { name: "Add Video" }).click();
  await expect(nameField(page)).toHaveValue("");
  await expect(addDialog(page).locator(".tv-file-strip")).toHaveCount(0);

  // A file handed over while the page is shown is offered at once.
  await page.keyboard.press("Escape");
  await expect(addDialog(page)).toBeHidden();
  await devserver.offerFiles(file("third half.mov"));
  await expect(nameField(page)).toHaveValue("third half");
  await expect(addDialog(page).locator(".tv-file-strip")).toHaveText("📁 third half.mov");
});
