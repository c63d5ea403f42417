// The page's SQL and dialog calls against the devserver: the database lands in the run's
// configuration folder, and the page's message boxes and dialogs go through the scripted
// dialogs, whose queue and record the other specs rely on.
import { existsSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "./fixtures";

test("statements from the page run on the database in the configuration folder", async ({
  page,
  devserver,
}) => {
  const rows = await page.evaluate(async () => {
    const call = window.__TIVRA_IPC__;
    if (!call) throw new Error("no call function");
    const db = "sqlite:tivra-desk.db";
    await call("plugin:sql|load", { db });
    await call("plugin:sql|execute", {
      db,
      query: "CREATE TABLE t (b TEXT, a INTEGER)",
      values: [],
    });
    await call("plugin:sql|execute", {
      db,
      query: "INSERT INTO t VALUES ($2, $1)",
      values: [1, "x"],
    });
    const selected = await call("plugin:sql|select", { db, query: "SELECT * FROM t", values: [] });
    return JSON.stringify(selected);
  });
  expect(rows).toBe('[{"b":"x","a":1}]');
  expect(existsSync(join(devserver.configDir, "com.tivra.tivra-desk", "tivra-desk.db"))).toBe(true);
});

test("a batch from the page runs all of its statements or none of them", async ({ page }) => {
  const results = await page.evaluate(async () => {
    const call = window.__TIVRA_IPC__;
    if (!call) throw new Error("no call function");
    const db = "sqlite:tivra-desk.db";
    await call("plugin:sql|load", { db });
    const pairs = await call("plugin:sql|batch", {
      db,
      statements: [
        { query: "CREATE TABLE batch_t (id INTEGER PRIMARY KEY, name TEXT UNIQUE)", values: [] },
        { query: "INSERT INTO batch_t (name) VALUES ($1), ($2)", values: ["a", "b"] },
      ],
    });
    const refused = await call("plugin:sql|batch", {
      db,
      statements: [
        { query: "INSERT INTO batch_t (name) VALUES ($1)", values: ["c"] },
        { query: "INSERT INTO batch_t (name) VALUES ($1)", values: ["a"] },
      ],
    }).catch((e: unknown) => e);
    const rows = await call("plugin:sql|select", {
      db,
      query: "SELECT name FROM batch_t",
      values: [],
    });
    return { pairs: pairs as [number, number][], refused, rows };
  });
  // [rows changed, last inserted row id] per statement; the connection's last id stays from
  // whatever inserted before the CREATE.
  expect(results.pairs.map(([changed]) => changed)).toEqual([0, 2]);
  expect(results.pairs[1][1]).toBe(2);
  expect(results.refused).toBe(
    "error returned from database: UNIQUE constraint failed: batch_t.name",
  );
  expect(results.rows).toEqual([{ name: "a" }, { name: "b" }]);
});

test("alert does not wait and confirm resolves true only for Ok", async ({ page, devserver }) => {
  const alerted = await page.evaluate(() => alert("Saved."));
  expect(alerted).toBeUndefined();
  // The alert's message travels on its own; let it arrive before queuing answers for others.
  await expect.poll(async () => (await devserver.shownDialogs()).length).toBe(1);
  await devserver.queueDialogAnswers("Cancel");
  expect(await page.evaluate(() => confirm("Delete this playlist?"))).toBe(false);
  expect(await page.evaluate(() => confirm("Delete this playlist?"))).toBe(true);
  await devserver.queueDialogAnswers("Ok");
  expect(await page.evaluate(() => confirm("Delete this project?"))).toBe(true);

  const shown = await devserver.shownDialogs();
  expect(shown[0]).toEqual({
    kind: "message",
    title: null,
    message: "Saved.",
    messageKind: null,
    buttons: null,
    options: null,
  });
  expect(shown.slice(1).map((d) => [d.message, d.buttons])).toEqual([
    ["Delete this playlist?", "OkCancel"],
    ["Delete this playlist?", "OkCancel"],
    ["Delete this project?", "OkCancel"],
  ]);
});

test("scripted dialogs take queued answers in order, then their defaults", async ({
  page,
  devserver,
}) => {
  const ask = (buttons: unknown) =>
    page.evaluate(
      (b) =>
        window.__TIVRA_IPC__?.("plugin:dialog|message", {
          message: "Sure?",
          kind: "warning",
          buttons: b,
        }),
      buttons,
    );
  const open = () =>
    page.evaluate(() =>
      window.__TIVRA_IPC__?.("plugin:dialog|open", {
        options: {
          multiple: false,
          directory: false,
          filters: [{ name: "Video", extensions: ["mp4"] }],
        },
      }),
    );
  const save = () =>
    page.evaluate(() =>
      window.__TIVRA_IPC__?.("plugin:dialog|save", {
        options: { title: "Save Highlight Video", defaultPath: "highlight.mp4" },
      }),
    );

  await devserver.queueDialogAnswers("/videos/Maç 1.mp4", null, "No", "Discard");
  expect(await open()).toBe("/videos/Maç 1.mp4");
  expect(await save()).toBeNull();
  expect(await ask("YesNo")).toBe("No");
  expect(await ask({ OkCancelCustom: ["Keep", "Discard"] })).toBe("Discard");
  // Nothing queued: file dialogs cancel, messages answer their first button.
  expect(await open()).toBeNull();
  expect(await ask("YesNoCancel")).toBe("Yes");
  expect(await ask({ OkCustom: "Got it" })).toBe("Got it");
  expect(await ask(null)).toBe("Ok");

  const shown = await devserver.shownDialogs();
  expect(shown.map((d) => d.kind)).toEqual([
    "open",
    "save",
    "message",
    "message",
    "open",
    "message",
    "message",
    "message",
  ]);
  expect(shown[1]).toMatchObject({ kind: "save", title: "Save Highlight Video" });
  expect(shown[1].options).toMatchObject({ defaultPath: "highlight.mp4" });
  expect(shown[3]).toMatchObject({
    messageKind: "warning",
    buttons: { OkCancelCustom: ["Keep", "Discard"] },
  });

  await devserver.queueDialogAnswers("/never/taken.mp4");
  await devserver.testRoute("/__test/dialogs/reset", {});
  expect(await devserver.shownDialogs()).toEqual([]);
  expect(await open()).toBeNull();
});
