// The text file commands in Chromium against the real core: the page reads and writes only the
// files the user chose in a dialog (here: the scripted dialogs' answers).
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "./fixtures";

// Calls the core from the page, as the page's own code does; answers the value or the error.
async function fromPage(page: Page, cmd: string, args: Record<string, unknown>) {
  return page.evaluate(
    async ([cmd, args]) => {
      try {
        return { value: await window.__TIVRA_IPC__?.(cmd as string, args as object) };
      } catch (error) {
        return { error: String((error as Error)?.message ?? error) };
      }
    },
    [cmd, args] as const,
  );
}

test("only files a dialog answered can be read or written, and a write replaces the file", async ({
  page,
  devserver,
}) => {
  const picked = join(devserver.tmpDir, "picked.xml");
  const secret = join(devserver.tmpDir, "secret.txt");
  writeFileSync(picked, "<file>🎯</file>");
  writeFileSync(secret, "keep out");

  expect(await fromPage(page, "read_text_file", { path: secret })).toEqual({
    error: `This file was not chosen in an open dialog: ${secret}`,
  });

  await devserver.queueDialogAnswers(picked);
  expect(await fromPage(page, "plugin:dialog|open", { options: {} })).toEqual({ value: picked });
  expect(await fromPage(page, "read_text_file", { path: picked })).toEqual({
    value: "<file>🎯</file>",
  });
  expect(await fromPage(page, "write_text_file", { path: picked, text: "x" })).toEqual({
    error: `This file was not chosen in a save dialog: ${picked}`,
  });

  const target = join(devserver.tmpDir, "export.csv");
  await devserver.queueDialogAnswers(target);
  expect(await fromPage(page, "plugin:dialog|save", { options: {} })).toEqual({ value: target });
  expect(await fromPage(page, "write_text_file", { path: target, text: "a,b\r\n1,2\r\n" })).toEqual(
    { value: null },
  );
  expect(readFileSync(target, "utf8")).toBe("a,b\r\n1,2\r\n");
  expect(await fromPage(page, "write_text_file", { path: secret, text: "x" })).toEqual({
    error: `This file was not chosen in a save dialog: ${secret}`,
  });
  expect(readFileSync(secret, "utf8")).toBe("keep out");
});
