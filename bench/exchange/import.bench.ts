// Times a large timeline import on the analysis page: from the button to the preview, and each
// step on its own in the same page, so that the slow one shows.
import { appendFileSync, writeFileSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { join } from "node:path";
import { playerLoaded } from "../../tests/e2e/calls";
import { exchangeBundle } from "../../tests/e2e/exchangeBundle";
import { OUTPUT_DIR, test } from "../../tests/e2e/fixtures";
import { addVideos, createTables, makeVideo } from "../../tests/e2e/seed";
import { DATABASE_URL } from "../../ui/data/database";
import type { LabelSet } from "../../ui/data/labels";
import type { ImportPlan } from "../../ui/exchange/importPlan";
import type { ReadResult } from "../../ui/exchange/xmlReader";

const INSTANCES = Number(process.env.TIVRA_BENCH_INSTANCES ?? 100_000);
// Clips the video holds before the import: none, and many (the page draws them all).
const STORED_COUNTS = (process.env.TIVRA_BENCH_STORED ?? "0,10000").split(",").map(Number);
const CODES = Array.from({ length: 10 }, (_, i) => `Code ${i}`);
const GROUPS = ["Outcome", "Side", "Player"];

declare const TivraExchange: {
  readTimelineXml(text: string): ReadResult;
  planImport(read: unknown, video: unknown): ImportPlan;
};

// A file as a coding tool writes it: every instance with a position, a grouped and an
// ungrouped label, every tenth with a note; all within the six seconds of the video.
function timelineFile(count: number): string {
  const parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<file>\n  <ALL_INSTANCES>\n'];
  for (let i = 0; i < count; i++) {
    const start = (i % 5000) * 0.001;
    const group = GROUPS[i % 3];
    parts.push(
      `    <instance>\n      <ID>${i + 1}</ID>\n      <start>${start.toFixed(3)}</start>\n` +
        `      <end>${(start + 0.5).toFixed(3)}</end>\n      <code>${CODES[i % 10]}</code>\n` +
        `      <label><group>${group}</group><text>${group} ${i % 10}</text></label>\n` +
        `      <label><text>phase ${i % 4}</text></label>\n` +
        (i % 10 === 0 ? `      <free_text>Note for instance ${i}</free_text>\n` : "") +
        `      <pos><pos_x>${i % 100}</pos_x><pos_y>${i % 60}</pos_y></pos>\n    </instance>\n`,
    );
  }
  parts.push("  </ALL_INSTANCES>\n  <ROWS>\n");
  CODES.forEach((code, i) => {
    parts.push(
      `    <row><sort_order>${i + 1}</sort_order><code>${code}</code><R>65535</R><G>${i * 6000}</G><B>0</B></row>\n`,
    );
  });
  parts.push("  </ROWS>\n</file>\n");
  return parts.join("");
}

for (const STORED of STORED_COUNTS)
  test(`import of ${INSTANCES} instances onto a video with ${STORED} clips`, async ({
    page,
    devserver,
  }) => {
    test.setTimeout(1_800_000);
    const db = await createTables(devserver);
    const video = makeVideo(devserver.tmpDir, "long.mp4", { seconds: 6 });
    await addVideos(db, [{ id: "V", name: "Long", path: video }]);
    for (const [i, code] of CODES.slice(0, 5).entries()) {
      await db.execute(
        "INSERT INTO clip_types (id, name, sort_order, created_at) VALUES ($1, $2, $3, datetime('now'))",
        [i + 1, code, i + 1],
      );
    }
    // Stored clips of the first five codes, some at the file's times.
    await db.execute(
      `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $1 - 1)
     INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at)
     SELECT 's' || i, 'V', 1 + i % 5, (i % 5000) * 0.001, (i % 5000) * 0.001 + 0.5, NULL,
            datetime('now') FROM n`,
      [STORED],
    );
    for (const [g, group] of GROUPS.entries()) {
      await db.execute(
        "INSERT INTO label_groups (id, name, sort_order, allow_several, created_at) VALUES ($1, $2, $3, 0, datetime('now'))",
        [group, group, g + 1],
      );
      for (let l = 0; l < 10; l++) {
        await db.execute(
          "INSERT INTO labels (id, group_id, name, sort_order, created_at) VALUES ($1, $2, $3, $4, datetime('now'))",
          [`${group}${l}`, group, `${group} ${l}`, l],
        );
      }
    }
    const path = join(devserver.tmpDir, "large.xml");
    const text = timelineFile(INSTANCES);
    writeFileSync(path, text);
    const megabytes = text.length / 1e6;

    await page.goto(`${devserver.url}videos/V/analysis`);
    await playerLoaded(page);

    // The whole import, from the button to the preview laid out.
    await devserver.queueDialogAnswers(path);
    const t0 = Date.now();
    await page.getByRole("button", { name: "Import timeline…" }).click();
    await page.getByTestId("preview-added").waitFor({ timeout: 600_000 });
    const whole = (Date.now() - t0) / 1000;
    const added = await page.getByTestId("preview-added").innerText();
    await page.keyboard.press("Escape");

    // Each step on its own.
    await page.evaluate(await exchangeBundle(join(__dirname, "entry.ts")));
    const labels: LabelSet = {
      groups: GROUPS.map((name, g) => ({
        id: name,
        name,
        sort_order: g,
        color: null,
        several: false,
      })),
      labels: GROUPS.flatMap((group) =>
        Array.from({ length: 10 }, (_, l) => ({
          id: `${group}${l}`,
          group_id: group,
          name: `${group} ${l}`,
          sort_order: l,
          hotkey: null,
        })),
      ),
    };
    await devserver.queueDialogAnswers(path);
    const steps = await page.evaluate(
      async ([filePath, url, labelSet]) => {
        const ipc = window.__TIVRA_IPC__;
        if (!ipc) throw new Error("no bridge");
        const times: Record<string, number> = {};
        const time = async <T>(name: string, work: () => T | Promise<T>): Promise<T> => {
          const t = performance.now();
          const value = await work();
          times[name] = (performance.now() - t) / 1000;
          return value;
        };
        await ipc("plugin:dialog|open", { options: {} });
        const text = await time(
          "read_text_file",
          () => ipc("read_text_file", { path: filePath }) as Promise<string>,
        );
        const doc = await time("DOMParser", () =>
          new DOMParser().parseFromString(text, "application/xml"),
        );
        void doc;
        const read = await time("parse and read", () => TivraExchange.readTimelineXml(text));
        if (!read.ok) throw new Error(read.message);
        const db = (await ipc("plugin:sql|load", { db: url })) as string;
        const select = (query: string) => ipc("plugin:sql|select", { db, query, values: ["V"] });
        const clips = (await time("stored clips", () =>
          select(
            "SELECT c.id, c.video_id, c.clip_type_id, ct.name AS type_name, ct.sort_order, c.start, c.end, c.note, c.created_at FROM clips c INNER JOIN clip_types ct ON ct.id = c.clip_type_id WHERE c.video_id = $1 ORDER BY ct.sort_order ASC, c.start ASC",
          ),
        )) as unknown[];
        await time("plan", () =>
          TivraExchange.planImport(read.timeline, {
            duration: 6,
            types: [],
            clips: clips as never,
            labels: labelSet,
          }),
        );
        return times;
      },
      [path, DATABASE_URL, labels] as const,
    );

    const lines = [
      `Timeline import, ${INSTANCES} instances (${megabytes.toFixed(1)} MB) onto ${STORED} stored clips`,
      `  button to preview: ${whole.toFixed(2)} s (${added})`,
      ...Object.entries(steps).map(([name, s]) => `  ${name}: ${s.toFixed(2)} s`),
      `  (load ${loadavg()[0].toFixed(1)} on ${cpus().length} cores)`,
    ];
    console.log(lines.join("\n"));
    appendFileSync(join(OUTPUT_DIR, "bench-exchange.txt"), `${lines.join("\n")}\n`);
  });
