// The export controls on the playback page in Chromium against the real core and FFmpeg.
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { messages, screenshot, shownDialogs } from "./calls";
import { ffmpegChildren, seedLongClip } from "./exportProject";
import { expect, test } from "./fixtures";
import { CLIPS, dragHandle, hide, openPlayback, seedProject, shownIds } from "./playbackProject";
import { addProject, probeDuration } from "./seed";

declare global {
  interface Window {
    exportsFinished?: unknown[];
  }
}

// The average colour of the video's first frame, as [red, green, blue].
function firstFrameColour(path: string): number[] {
  const rgb = execFileSync("ffmpeg", [
    ...["-v", "error", "-i", path, "-frames:v", "1"],
    ...["-vf", "scale=1:1:flags=area", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
  ]);
  return [...rgb.subarray(0, 3)];
}

test("with every clip hidden, Export MP4 says so and opens no dialog", async ({
  page,
  devserver,
}) => {
  await seedProject(devserver);
  await openPlayback(page, devserver);
  await hide(page, ...CLIPS.map((c) => c.id));
  await expect(page.getByRole("heading", { name: "Clips (0 clips)" })).toBeVisible();
  await page.getByRole("button", { name: "Export MP4" }).click();
  await expect.poll(() => messages(devserver)).toEqual(["No clips to export."]);
  expect((await shownDialogs(devserver)).filter((d) => d.kind === "save")).toEqual([]);
  await expect(page.getByTestId("export-progress")).toHaveCount(0);
});

test("the export quality and Subtitles are remembered per competition", async ({
  page,
  devserver,
}) => {
  const { db } = await seedProject(devserver);
  await addProject(db, { id: "other", name: "Other" });
  await openPlayback(page, devserver);
  const quality = page.getByLabel("Export quality");
  const subtitles = page.getByLabel("Subtitles");
  await quality.selectOption({ label: "720p" });
  await subtitles.check();
  await page.reload();
  await page.getByRole("heading", { name: /^Clips \(/ }).waitFor();
  await expect(quality).toHaveValue("720p");
  await expect(subtitles).toBeChecked();
  // Another competition opens with the defaults, and keeps its own.
  await page.goto(`${devserver.url}projects/other/playback`);
  await page.getByRole("heading", { name: /^Clips \(/ }).waitFor();
  await expect(quality).toHaveValue("1080p");
  await expect(subtitles).not.toBeChecked();
  // The choice says which engine the export will use.
  const engine = page.getByTestId("export-engine");
  await expect(engine).toHaveText("Encodes every picture");
  await quality.selectOption({ label: "Same as Source" });
  await expect(engine).toHaveText("Fast — copies untouched video");
  await openPlayback(page, devserver);
  await expect(quality).toHaveValue("720p");
  await expect(subtitles).toBeChecked();
});

test("a cancelled save dialog exports nothing", async ({ page, devserver }) => {
  await seedProject(devserver);
  await openPlayback(page, devserver);
  const commands: string[] = [];
  page.on("request", (request) => {
    if (request.url().endsWith("/ipc")) commands.push(request.postDataJSON().cmd);
  });
  const kinds = async () => (await devserver.shownDialogs()).map((d) => d.kind);
  await devserver.queueDialogAnswers(null, null);
  const exportButton = page.getByRole("button", { name: "Export MP4" });
  await exportButton.click();
  await expect.poll(kinds).toEqual(["save"]);
  const [save] = await devserver.shownDialogs();
  expect(save.options).toMatchObject({
    title: "Save Highlight Video",
    defaultPath: "highlight.mp4",
    filters: [{ name: "MP4 Video", extensions: ["mp4"] }],
  });
  // The page opens the dialog again only once the first press has ended (the button stays
  // disabled while an export runs, and a press during one is ignored): an export wrongly
  // started by the first press would have shown its box and its message by then.
  await exportButton.click();
  await expect.poll(kinds).toEqual(["save", "save"]);
  await expect(page.getByTestId("export-progress")).toHaveCount(0);
  expect(await messages(devserver)).toEqual([]);
  expect(commands).not.toContain("export_highlight");
});

test("the shown clips export in shown order with subtitles: duration, size and first clip", async ({
  page,
  devserver,
}) => {
  test.setTimeout(150_000);
  await seedProject(devserver);
  await openPlayback(page, devserver);
  // Shown: c1 (A), c2 (B, blue), c4 (A); the blue clip dragged to the top.
  await hide(page, "c3", "c5", "d1");
  await dragHandle(page, "c2", { onto: "c1" });
  await expect.poll(() => shownIds(page)).toEqual(["c2", "c1", "c4"]);
  const lengths = CLIPS.filter((c) => ["c1", "c2", "c4"].includes(c.id)).map(
    (c) => c.end - c.start,
  );

  const quality = page.getByLabel("Export quality");
  await expect(quality).toHaveValue("1080p");
  await expect(quality.locator("option")).toHaveText(["Same as Source", "1080p", "720p"]);
  await quality.selectOption({ label: "Same as Source" });
  await page.getByLabel("Subtitles").check();
  const output = join(devserver.tmpDir, "out", "highlight.mp4");
  execFileSync("mkdir", ["-p", join(devserver.tmpDir, "out")]);
  await devserver.queueDialogAnswers(output);
  // What a page hears beside the report when the export ends.
  await page.evaluate(() => {
    const finished: unknown[] = [];
    window.exportsFinished = finished;
    window.__TIVRA_LISTEN__?.("export_finished", (payload) => finished.push(payload));
  });
  await page.getByRole("button", { name: "Export MP4" }).click();

  const progress = page.getByTestId("export-progress");
  await expect(progress).toContainText("Exporting video...");
  await expect(progress).toContainText(/\d+% completed/);
  // The button stays ready while an export runs: a second press puts one more in line.
  const exportButton = page.getByRole("button", { name: "Export MP4" });
  await expect(exportButton).toBeEnabled();
  const corner = await progress.evaluate((el) => {
    const box = el.getBoundingClientRect();
    const { clientWidth, clientHeight } = document.documentElement;
    return { right: clientWidth - box.right, bottom: clientHeight - box.bottom, width: box.width };
  });
  expect(corner.right).toBe(20);
  expect(corner.bottom).toBe(20);
  expect(corner.width).toBeGreaterThanOrEqual(250);
  await screenshot(page, "playback-export.png");

  await expect
    .poll(() => messages(devserver), { timeout: 120_000 })
    .toEqual([expect.stringMatching(/^✅ Export completed successfully!\n🎬 Video: /)]);
  const [report] = await messages(devserver);
  expect(report).toContain(`🎬 Video: ${output}`);
  expect(report).toContain("🎞️ Quality: Same as Source");
  // The notes are kept beside the video, and nothing else is left there.
  const kept = join(devserver.tmpDir, "out", "highlight.srt");
  expect(report.split("\n").at(-1)).toBe(`💾 SRT beside the video: ${kept}`);
  expect(readFileSync(kept, "utf8")).toMatch(/^1\n00:00:00,000 --> /);
  expect(readdirSync(join(devserver.tmpDir, "out"))).toEqual(["highlight.mp4", "highlight.srt"]);
  const work = join(devserver.tmpDir, `tivra-${process.getuid?.()}`, "tivra_desk_export");
  expect(await page.evaluate(() => window.exportsFinished)).toEqual([
    {
      ok: true,
      report,
      error: null,
      engine: "single-pass",
      fellBack: false,
      subtitles: "embedded",
      outputPath: output,
      subtitlesPath: join(work, "subtitles.srt"),
      keptSubtitlesPath: kept,
    },
  ]);
  await expect(progress).toHaveCount(0);
  await expect(page.getByRole("button", { name: "Export MP4" })).toBeEnabled();

  expect(existsSync(output)).toBe(true);
  const total = lengths.reduce((a, b) => a + b, 0);
  expect(Math.abs(probeDuration(output) - total)).toBeLessThan(0.2);
  const size = execFileSync("ffprobe", [
    ...["-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height"],
    ...["-of", "csv=p=0", output],
  ])
    .toString()
    .trim();
  expect(size).toBe("320,240");
  // The first clip is the blue one that was dragged to the top.
  const [red, green, blue] = firstFrameColour(output);
  expect(blue).toBeGreaterThan(150);
  expect(Math.max(red, green)).toBeLessThan(80);
  // The work folder keeps the notes, and no second copy of the video once it was delivered.
  expect(readdirSync(work)).toContain("subtitles.srt");
  expect(readdirSync(work).filter((name) => /\.(mp4|mov)$/.test(name))).toEqual([]);
  expect(readdirSync(work)).not.toContain("filter_graph.txt");
});

test("the progress box follows the real work with the time left, and Cancel keeps the earlier file", async ({
  page,
  devserver,
}) => {
  test.setTimeout(150_000);
  await seedLongClip(devserver, 60);
  await openPlayback(page, devserver);
  // A size that encodes every picture: "Same as Source" now copies most of them and may be done
  // before the box can be read.
  await page.getByLabel("Export quality").selectOption({ label: "1080p" });
  const output = join(devserver.tmpDir, "earlier.mp4");
  writeFileSync(output, "the export of last week");
  await devserver.queueDialogAnswers(output);
  await page.getByRole("button", { name: "Export MP4" }).click();

  const progress = page.getByTestId("export-progress");
  const percent = async () =>
    Number((await progress.innerText()).match(/(\d+)% completed/)?.[1] ?? -1);
  // The per cent rises while FFmpeg works, and a time left is given on the way.
  await expect.poll(percent, { timeout: 60_000 }).toBeGreaterThan(0);
  const first = await percent();
  await expect.poll(percent, { timeout: 60_000 }).toBeGreaterThan(first);
  await expect(progress).toContainText(/about .+ left/, { timeout: 30_000 });
  expect(await percent()).toBeLessThan(100);
  await screenshot(page, "playback-export-progress.png");

  await progress.getByRole("button", { name: "Cancel" }).click();
  await expect(progress).toHaveCount(0, { timeout: 10_000 });
  await expect.poll(() => messages(devserver)).toEqual(["Export cancelled."]);
  expect(readFileSync(output, "utf8")).toBe("the export of last week");
  await expect.poll(() => ffmpegChildren(devserver), { timeout: 5_000 }).toEqual([]);
  await expect(page.getByRole("button", { name: "Export MP4" })).toBeEnabled();
});
