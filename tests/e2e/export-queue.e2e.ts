// Exports in line in Chromium against the real core and FFmpeg: a second and third export
// wait behind the first, the indicator follows the user from page to page, Cancel stops the
// running one (the earlier file stays), Remove takes a waiting one out, and the core answers
// other commands while an export runs. "Export clips…" writes one file per clip.
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { messages, screenshot } from "./calls";
import { ffmpegChildren, seedLongClip } from "./exportProject";
import { expect, test } from "./fixtures";
import { openPlayback, PROJECT, seedProject } from "./playbackProject";
import { probeDuration } from "./seed";

test("exports wait in line, the indicator follows from page to page, Cancel and Remove", async ({
  page,
  devserver,
}) => {
  test.setTimeout(150_000);
  const video = await seedLongClip(devserver, 20);
  await openPlayback(page, devserver);
  // Encoded at a new size: long enough to watch.
  await page.getByLabel("Export quality").selectOption({ label: "720p" });
  const [team, player7, player9] = ["team.mp4", "player 7.mp4", "player 9.mp4"].map((name) =>
    join(devserver.tmpDir, name),
  );
  writeFileSync(team, "the export of last week");
  await devserver.queueDialogAnswers(team, player7, player9);
  const exportButton = page.getByRole("button", { name: "Export MP4" });
  const indicator = page.getByTestId("export-progress");
  const jobs = indicator.getByTestId("export-job");
  const rows = () =>
    jobs.evaluateAll((items) =>
      items.map((item) => {
        const name = item.querySelector(".tv-export-job-name")?.textContent;
        return `${name} ${item.getAttribute("data-state")}`;
      }),
    );
  for (const count of [1, 2, 3]) {
    await exportButton.click();
    await expect(jobs).toHaveCount(count);
  }
  expect(await rows()).toEqual([
    "team.mp4 running",
    "player 7.mp4 waiting",
    "player 9.mp4 waiting",
  ]);
  await expect(jobs.nth(1)).toContainText("Waiting");
  await expect(jobs.nth(0)).toContainText(/\d+% completed/);

  // While the export runs, a stream URL is answered at once, not after the export.
  const answered = await page.evaluate(async (path) => {
    const started = performance.now();
    const url = await window.__TIVRA_IPC__?.("get_video_stream_url", { path });
    return { url, ms: performance.now() - started };
  }, video);
  expect(String(answered.url)).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/video\?path=/);
  expect(answered.ms).toBeLessThan(1000);
  expect(await rows()).toContain("team.mp4 running");
  await screenshot(page, "export-queue.png");

  // Cancel stops the running export; the next one starts and the earlier file stays.
  await jobs.nth(0).getByRole("button", { name: "Cancel" }).click();
  await expect.poll(() => messages(devserver)).toEqual(["Export cancelled."]);
  await expect.poll(rows).toEqual(["player 7.mp4 running", "player 9.mp4 waiting"]);
  expect(readFileSync(team, "utf8")).toBe("the export of last week");

  // Another page shows the same line; Remove takes the waiting one out.
  await page.getByRole("button", { name: "Back to Competition" }).click();
  await expect(page).toHaveURL(new RegExp(`/projects/${PROJECT}$`));
  expect(await rows()).toEqual(["player 7.mp4 running", "player 9.mp4 waiting"]);
  await jobs.nth(1).getByRole("button", { name: "Remove" }).click();
  expect(await rows()).toEqual(["player 7.mp4 running"]);

  // The report comes on whatever page is open.
  await page.getByRole("button", { name: "Back to Competitions" }).click();
  await expect(page).toHaveURL(/\/projects$/);
  expect(await rows()).toEqual(["player 7.mp4 running"]);
  await expect
    .poll(() => messages(devserver), { timeout: 120_000 })
    .toEqual([
      "Export cancelled.",
      `✅ Export completed successfully: ${player7}\n🎞️ Quality: 720p`,
    ]);
  await expect(indicator).toHaveCount(0);
  expect(Math.abs(probeDuration(player7) - 20)).toBeLessThan(0.2);
  expect(existsSync(player9)).toBe(false);
  expect(ffmpegChildren(devserver)).toEqual([]);
});

test("Export clips… writes each shown clip as a file of its own, never over one that is there", async ({
  page,
  devserver,
}) => {
  test.setTimeout(120_000);
  await seedProject(devserver, [
    { id: "k1", video: "A", type: 1, start: 0.5, end: 2.0, note: "Press: high/left" },
    { id: "k2", video: "B", type: 1, start: 2.2, end: 3.0, note: "" },
    { id: "k3", video: "A", type: 2, start: 1.5, end: 4.0, note: "Block à gauche" },
  ]);
  await openPlayback(page, devserver);
  await page.getByLabel("Export quality").selectOption({ label: "Same as Source" });
  await page.getByLabel("Subtitles").check();
  const folder = join(devserver.tmpDir, "reels");
  mkdirSync(folder);
  writeFileSync(join(folder, "02 Attack 00-02.mp4"), "kept");
  await devserver.queueDialogAnswers(folder);
  await page.getByRole("button", { name: "Export clips…" }).click();
  await expect
    .poll(async () => (await devserver.shownDialogs())[0])
    .toMatchObject({ kind: "open", options: { directory: true } });
  await expect(page.getByTestId("export-job")).toHaveText(/reels \(3 clips\)/);

  await expect.poll(() => messages(devserver), { timeout: 100_000 }).toHaveLength(1);
  const names = [
    "01 Attack 00-00 Press- high-left.mp4",
    "02 Attack 00-02 (2).mp4",
    "03 Defence 00-01 Block à gauche.mp4",
  ];
  expect((await messages(devserver))[0]).toBe(
    [
      "✅ Export completed successfully!",
      `📁 Folder: ${folder}`,
      "🎬 3 videos:",
      ...names,
      "🎞️ Quality: Same as Source",
    ].join("\n"),
  );
  const videos = readdirSync(folder).filter((name) => name.endsWith(".mp4"));
  expect(videos.sort()).toEqual([...names, "02 Attack 00-02.mp4"].sort());
  expect(readFileSync(join(folder, "02 Attack 00-02.mp4"), "utf8")).toBe("kept");
  const lengths = names.map((name) => Math.round(probeDuration(join(folder, name)) * 10) / 10);
  expect(lengths).toEqual([1.5, 0.8, 2.5]);
});
