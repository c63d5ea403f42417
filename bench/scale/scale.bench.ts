// A season's worth of clips: how long the playback, analysis and library pages take to show
// their content, and the playback and analysis pages to answer each action, with 5,000 clips
// (2,000 on the analysed video, 500 videos in the library) against 50 clips (20 on it, 10
// videos), in the same run; and the page's JavaScript heap with 5,000 clips and across 20
// switches between the playback and analysis pages.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { type Devserver, OUTPUT_DIR } from "../../tests/e2e/fixtures";
import { card, dragHandle } from "../../tests/e2e/playbackProject";
import { test } from "../lib/frame";
import { type ActionTimes, type ArmOptions, armAction, installLoadProbe } from "./probes";
import { type Goal, type Row, stats, table, verdict } from "./report";
import {
  FIRST_VIDEO,
  LARGE,
  makeMatchVideo,
  PLAYLIST_NAME,
  PROJECT,
  removeTaggedClips,
  type Season,
  SMALL,
  seedSeason,
} from "./seed";

// Measured repetitions per action (one more runs first to warm up and is not counted), and
// page loads per page (likewise).
const REPS = Number(process.env.TIVRA_SCALE_REPS || 20);
const LOADS = Number(process.env.TIVRA_SCALE_LOADS || 5);
// "playback", "analysis", "library", "memory", or one part of a page: "playback:hide".
const ONLY = (process.env.TIVRA_SCALE_ONLY ?? "").split(",").filter(Boolean);
const SWITCHES = 20;

const wanted = (page: string, part?: string): boolean =>
  ONLY.length === 0 ||
  ONLY.some((item) => item === page || (part !== undefined && item === `${page}:${part}`));

type Size = "small" | "large";
const SIZES: [Size, Season][] = [
  ["small", SMALL],
  ["large", LARGE],
];

const samples = new Map<string, Partial<Record<Size, number[]>>>();
const problems: string[] = [];
const heapNotes: string[] = [];
const startLoad = loadavg();
const startedAt = Date.now();

function record(name: string, size: Size, value: number): void {
  const entry = samples.get(name) ?? {};
  const values = entry[size] ?? [];
  values.push(value);
  entry[size] = values;
  samples.set(name, entry);
}

let videoDir: string;
let videoPath: string;

test.beforeAll(() => {
  videoDir = mkdtempSync(join(tmpdir(), "tivra-scale-bench-"));
  videoPath = makeMatchVideo(videoDir);
});

test.afterAll(() => {
  rmSync(videoDir, { recursive: true, force: true });
});

const playbackUrl = (devserver: Devserver) => `${devserver.url}projects/${PROJECT}/playback`;
const analysisUrl = (devserver: Devserver) => `${devserver.url}videos/${FIRST_VIDEO}/analysis`;
const libraryUrl = (devserver: Devserver) => `${devserver.url}videos`;

// One measured action: arms the page, gives the input, answers the page's times.
async function timed(
  page: Page,
  options: ArmOptions,
  input: () => Promise<unknown>,
): Promise<ActionTimes> {
  await page.evaluate(armAction, options);
  await input();
  return page.evaluate(
    () => (window as unknown as { __scaleAction: Promise<ActionTimes> }).__scaleAction,
  );
}

// A measure that failed: noted for the report, with a picture of the page beside the report.
async function failed(page: Page, name: string, size: Size, error: unknown): Promise<void> {
  problems.push(`${name} (${size}): ${String(error).split("\n")[0]}`);
  const file = `scale-${size}-${name.replace(/[^a-z0-9]+/gi, "-")}.png`;
  await page.screenshot({ path: join(OUTPUT_DIR, file) }).catch(() => {});
}

// Runs `measure` REPS + 1 times, recording all but the first under `name`; a failure is noted
// and ends only this action.
async function repeat(
  page: Page,
  name: string,
  size: Size,
  measure: (i: number) => Promise<ActionTimes>,
): Promise<void> {
  try {
    for (let i = 0; i <= REPS; i++) {
      const times = await measure(i);
      if (i > 0) record(name, size, times.frame);
    }
  } catch (error) {
    await failed(page, name, size, error);
  }
}

// The heading and the first cards at the top of the window.
async function listToTop(page: Page): Promise<void> {
  await page.evaluate(() => {
    const heading = [...document.querySelectorAll("h2")].find((h) =>
      h.textContent?.startsWith("Clips ("),
    );
    heading?.scrollIntoView({ block: "start" });
  });
}

// The ids of the clip cards whose top is inside the window, top to bottom.
function cardsInView(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll('[data-testid="clip-card"]')]
      .filter((element) => {
        const box = element.getBoundingClientRect();
        return box.height > 0 && box.top >= 0 && box.top < window.innerHeight;
      })
      .map((element) => element.getAttribute("data-clip-id") ?? ""),
  );
}

// The first card in view; with none, the list is brought to the top first.
async function firstInView(page: Page): Promise<string> {
  let [first] = await cardsInView(page);
  if (!first) {
    await listToTop(page);
    [first] = await cardsInView(page);
  }
  if (!first) throw new Error("no clip card in view");
  return first;
}

// Zooms in four steps and out four, and so on: every step changes the zoom text.
const zoomButton = (i: number) => (i % 8 < 4 ? "timeline-zoom-in" : "timeline-zoom-out");

async function timeZoom(page: Page, size: Size, pageName: string): Promise<void> {
  await repeat(page, `${pageName}: timeline zoom step`, size, (i) =>
    timed(page, { start: "click", until: { kind: "text", testId: "timeline-zoom-text" } }, () =>
      page.getByTestId(zoomButton(i)).click(),
    ),
  );
}

// Clip type "Attack" out of the filter and back in, by its check box in the open panel.
async function timeUntickTick(
  page: Page,
  size: Size,
  pageName: string,
  until: ArmOptions["until"],
): Promise<void> {
  const box = page.getByRole("checkbox", { name: "Attack", exact: true });
  const untick: number[] = [];
  const tick: number[] = [];
  try {
    for (let i = 0; i <= REPS; i++) {
      const off = await timed(page, { start: "click", until }, () => box.uncheck());
      const on = await timed(page, { start: "click", until }, () => box.check());
      if (i === 0) continue;
      untick.push(off.frame);
      tick.push(on.frame);
    }
  } catch (error) {
    await failed(page, `${pageName}: untick/tick`, size, error);
  }
  for (const v of untick) record(`${pageName}: untick a clip type`, size, v);
  for (const v of tick) record(`${pageName}: tick it again`, size, v);
}

// One key at a time into the focused field.
async function timeTyping(page: Page, size: Size, pageName: string): Promise<void> {
  await repeat(page, `${pageName}: typing in a note field`, size, (i) =>
    timed(page, { start: "keydown", until: { kind: "input" } }, () =>
      page.keyboard.press("abcdefghij"[i % 10]),
    ),
  );
}

async function heapMB(page: Page): Promise<number> {
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send("HeapProfiler.collectGarbage");
    const { usedSize } = (await cdp.send("Runtime.getHeapUsage")) as { usedSize: number };
    return usedSize / 2 ** 20;
  } finally {
    await cdp.detach();
  }
}

// The page's own route change, as a link would make it.
async function routeTo(page: Page, path: string): Promise<void> {
  await page.evaluate((to) => {
    window.history.pushState(null, "", to);
    window.dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}

async function playbackShown(page: Page, clips: number): Promise<void> {
  await page.getByRole("heading", { name: `Clips (${clips} clips)` }).waitFor({ timeout: 60_000 });
  await page.getByTestId("clip-card").first().waitFor();
}

async function analysisShown(page: Page, clips: number): Promise<void> {
  await page
    .getByTestId("clip-count")
    .filter({ hasText: new RegExp(`^${clips}$`) })
    .waitFor({ timeout: 60_000 });
  await page.getByTestId("clip-card").first().waitFor();
}

for (const [size, season] of SIZES) {
  const label = `${season.clips} clips`;

  test(`page loads with ${label}`, async ({ page, devserver }) => {
    const pages = [
      { name: "playback", url: playbackUrl(devserver) },
      { name: "analysis", url: analysisUrl(devserver) },
      { name: "library", url: libraryUrl(devserver) },
    ].filter((p) => wanted(p.name, "load"));
    test.skip(pages.length === 0);
    await seedSeason(devserver, season, videoPath);
    await page.addInitScript(installLoadProbe);
    for (let round = 0; round <= LOADS; round++) {
      for (const { name, url } of pages) {
        await page.goto(url, { waitUntil: "commit" });
        const times = await page.evaluate(
          () =>
            (
              window as unknown as {
                __scaleLoad?: Promise<{ shown: number; frame: number; usable: number } | null>;
              }
            ).__scaleLoad ?? null,
        );
        if (!times) {
          problems.push(`${name} page load (${size}): content not shown within 60 s`);
          continue;
        }
        if (round === 0) continue;
        record(`page: ${name}, content shown`, size, times.frame);
        record(`page: ${name}, usable`, size, times.usable);
      }
    }
  });

  test(`playback page actions with ${label}`, async ({ page, devserver }) => {
    test.skip(!wanted("playback") && !ONLY.some((item) => item.startsWith("playback:")));
    const db = await seedSeason(devserver, season, videoPath);
    const playlistId = (
      await db.select<{ id: string }>("SELECT id FROM project_playlists WHERE name = $1", [
        PLAYLIST_NAME,
      ])
    )[0].id;
    await page.goto(playbackUrl(devserver));
    await playbackShown(page, season.clips);
    await listToTop(page);

    if (wanted("playback", "hide")) {
      // The first card in view each time, as a user works down the list.
      await repeat(page, "playback: hide a clip", size, async () => {
        const id = await firstInView(page);
        return timed(page, { start: "click", until: { kind: "heading" } }, () =>
          card(page, id).getByRole("button", { name: "👁️ Hide" }).click(),
        );
      });
      await page.getByRole("button", { name: /^Show Hidden \(/ }).click();
      await playbackShown(page, season.clips);
      await listToTop(page);
    }

    if (wanted("playback", "filter")) {
      const filter = page.getByRole("button", { name: /^Filter: / });
      await filter.click();
      await timeUntickTick(page, size, "playback", { kind: "heading" });
      await filter.click();
      await listToTop(page);
    }

    if (wanted("playback", "drag")) {
      // The first card in view onto the next one: one place down.
      await repeat(page, "playback: drag a card one place", size, async () => {
        await listToTop(page);
        const [moved, past] = await cardsInView(page);
        if (!past) throw new Error("fewer than two cards in view");
        return timed(page, { start: "pointerup", until: { kind: "after", moved, past } }, () =>
          dragHandle(page, moved, { onto: past }),
        );
      });
      await listToTop(page);
    }

    if (wanted("playback", "typing")) {
      const id = await firstInView(page);
      await card(page, id).getByRole("button", { name: "✏️ Edit" }).click();
      await page.getByPlaceholder("Note / Subtitle").click();
      await timeTyping(page, size, "playback");
      await page.getByTestId("edit-form").getByRole("button", { name: "Cancel" }).click();
      await listToTop(page);
    }

    if (wanted("playback", "playlists")) {
      const list = page.getByLabel("Playlist:");
      const toOriginal: number[] = [];
      const total: number[] = [];
      await repeat(page, "playback: switch to a playlist (read excluded)", size, async (i) => {
        const chosen = await timed(
          page,
          { start: "playlistRead", until: { kind: "firstCard" } },
          () => list.selectOption(playlistId),
        );
        const back = await timed(page, { start: "change", until: { kind: "firstCard" } }, () =>
          list.selectOption("original"),
        );
        if (i > 0) {
          toOriginal.push(back.frame);
          total.push(chosen.total);
        }
        return chosen;
      });
      for (const v of toOriginal) record("playback: switch back to Original Order", size, v);
      for (const v of total) record("playback: switch to a playlist, with its read", size, v);
    }

    if (wanted("playback", "zoom")) {
      // The timeline is drawn once a clip's video is in the player.
      const id = await firstInView(page);
      await card(page, id).getByRole("button", { name: "📍 Go" }).click();
      await page.getByTestId("timeline-zoom-in").waitFor({ timeout: 30_000 });
      await timeZoom(page, size, "playback");
    }
  });

  test(`analysis page actions with ${label}`, async ({ page, devserver }) => {
    test.skip(!wanted("analysis") && !ONLY.some((item) => item.startsWith("analysis:")));
    const db = await seedSeason(devserver, season, videoPath);
    await page.goto(analysisUrl(devserver));
    await analysisShown(page, season.onFirstVideo);
    await page.getByTestId("timeline-zoom-in").waitFor({ timeout: 30_000 });
    const player = page.getByTestId("player");

    if (wanted("analysis", "filter")) {
      await page.getByTestId("filter-button").click();
      await timeUntickTick(page, size, "analysis", { kind: "text", testId: "clip-count" });
      await page.getByTestId("filter-button").click();
    }

    if (wanted("analysis", "zoom")) await timeZoom(page, size, "analysis");

    if (wanted("analysis", "typing")) {
      const note = page.getByTestId("note-field");
      await note.click();
      await timeTyping(page, size, "analysis");
      await note.fill("");
      // Escape gives the focus up, so the next keys are the page's shortcuts again.
      await note.press("Escape");
    }

    if (wanted("analysis", "save")) {
      const seek = (seconds: number) =>
        player.evaluate(async (video: HTMLVideoElement, s) => {
          video.pause();
          const seeked = new Promise((r) => video.addEventListener("seeked", r, { once: true }));
          video.currentTime = s;
          await seeked;
        }, seconds);
      const [{ n: before }] = await db.select<{ n: number }>("SELECT COUNT(*) AS n FROM clips");
      await repeat(page, "analysis: save a tagged clip (Ctrl+S)", size, async (i) => {
        const at = 60 + i * 200;
        await seek(at);
        await page.keyboard.press("s");
        await seek(at + 3);
        await page.keyboard.press("e");
        const times = await timed(page, { start: "keydown", until: { kind: "newClip" } }, () =>
          page.keyboard.press("Control+s"),
        );
        // The stored clip and the reload after it, before the next one.
        for (;;) {
          const [{ n }] = await db.select<{ n: number }>("SELECT COUNT(*) AS n FROM clips");
          if (n === before + i + 1) break;
          await page.waitForTimeout(50);
        }
        await page.getByTestId("marks").filter({ hasText: "START: - | END: -" }).waitFor();
        await page.waitForTimeout(100);
        return times;
      });
      await removeTaggedClips(db);
    }
  });
}

test("JS heap with 5000 clips, and across page switches", async ({ page, devserver }) => {
  test.skip(!wanted("memory"));
  await seedSeason(devserver, LARGE, videoPath);
  await page.goto(playbackUrl(devserver));
  await playbackShown(page, LARGE.clips);
  const first = await heapMB(page);
  record("heap: playback page (MB)", "large", first);
  // The median of the slopes between every two readings: a reading that one collection left
  // high does not tilt it.
  const slope = (ys: readonly number[]) => {
    const slopes = ys.flatMap((a, i) => ys.slice(i + 1).map((b, k) => (b - a) / (k + 1)));
    return slopes.length === 0 ? 0 : stats(slopes).median;
  };
  const playback = `/projects/${PROJECT}/playback`;
  const analysis = `/videos/${FIRST_VIDEO}/analysis`;
  // A first round trip loads what each page loads once (its code, the shared caches); from
  // there the heap is read after every round trip, and the growth over SWITCHES switches is
  // the slope of those readings times the round trips.
  const trail: number[] = [];
  for (let i = 1; i <= SWITCHES + 2; i++) {
    if (i % 2 === 1) {
      await routeTo(page, analysis);
      await analysisShown(page, LARGE.onFirstVideo);
      if (i === 1) record("heap: analysis page (MB)", "large", await heapMB(page));
    } else {
      await routeTo(page, playback);
      await playbackShown(page, LARGE.clips);
      trail.push(await heapMB(page));
    }
  }
  record(`heap: growth over ${SWITCHES} switches (MB)`, "large", (slope(trail) * SWITCHES) / 2);
  heapNotes.push(
    `heap on the playback page after load, then after each round trip (MB): ${[first, ...trail].map((v) => v.toFixed(1)).join(" ")}`,
  );
});

// Goals: pages by their usable time; actions by their frame end (median with 5,000 clips, and
// within 2× of the same with 50); the heap.
const GOALS: Record<string, Goal> = {
  "page: playback, usable": { atMost: 700, unit: "ms" },
  "page: analysis, usable": { atMost: 500, unit: "ms" },
  "page: library, usable": { atMost: 400, unit: "ms" },
  "heap: playback page (MB)": { atMost: 80, unit: "MB" },
  "heap: analysis page (MB)": { atMost: 80, unit: "MB" },
  [`heap: growth over ${SWITCHES} switches (MB)`]: { atMost: 1, unit: "MB" },
};
const ACTION_GOAL: Goal = { atMost: 50, unit: "ms", ratio: 2 };
// Shown for what they tell, held to no goal.
const NO_GOAL = ["content shown", "with its read"];

// "every figure within its goal", or how many missed it.
function summary(rows: readonly Row[]): string {
  const held = rows.map(verdict).filter((v) => v === "PASS" || v === "FAIL");
  const missed = held.filter((v) => v === "FAIL").length;
  const all = problems.length === 0 ? "" : " (some figures NOT MEASURED)";
  return missed === 0
    ? `every figure within its goal: ${held.length} of ${held.length}${all}`
    : `${missed} of ${held.length} figures miss their goal${all}`;
}

test.afterAll(() => {
  const rows: Row[] = [...samples.entries()].map(([name, values]) => ({
    name,
    small: values.small,
    large: values.large,
    goal:
      GOALS[name] ??
      (name.startsWith("page:") || NO_GOAL.some((part) => name.includes(part))
        ? undefined
        : ACTION_GOAL),
  }));
  const load = (l: number[]) => l.map((v) => v.toFixed(2)).join(" ");
  const lines = [
    "",
    `scale bench: ${SMALL.clips} clips (${SMALL.onFirstVideo} on the analysed video, ${SMALL.libraryVideos} videos) ` +
      `against ${LARGE.clips} clips (${LARGE.onFirstVideo} on it, ${LARGE.libraryVideos} videos)`,
    `pages: median / p95 of ${LOADS} loads, ms from navigation; actions: median / p95 of ${REPS}, ms from the input to the end of the next frame`,
    ...table(rows, { small: `${SMALL.clips} clips`, large: `${LARGE.clips} clips` }),
    "the playlist switch with the read excluded starts when the playlist's items reach the page " +
      "(the SQL bridge's answer, parsed); pages are held to their usable time",
    ...heapNotes,
    ...problems.map((p) => `NOT MEASURED: ${p}`),
    summary(rows),
    `load average ${load(startLoad)} at the start, ${load(loadavg())} at the end, ${cpus().length} cores; ` +
      `${((Date.now() - startedAt) / 1000).toFixed(0)} s`,
  ];
  console.log(lines.join("\n"));
  writeFileSync(
    join(OUTPUT_DIR, "scale-bench.json"),
    JSON.stringify(
      {
        load: { start: startLoad, end: loadavg() },
        reps: REPS,
        loads: LOADS,
        samples: Object.fromEntries(samples),
        problems,
      },
      null,
      2,
    ),
  );
});
