// Page script for the long-list window test: seeds one video with 300 clips through the real
// bridges, opens the playback page, scrolls to the bottom of the page and plays the last card,
// reporting on the console: "PROBE drawn N", "PROBE done <now line> <time>".
(() => {
  const { videoA } = window.__TIVRA_PROBE__;
  const COUNT = 300;
  const report = (...parts) => console.log("PROBE", ...parts);
  const { addClipTypes, addProject, sleep, untilWithin: until } = window.__probe;

  async function seed() {
    const { execute: run } = await window.__probe.database([
      "projects",
      "videos",
      "project_videos",
      "clips",
      "clip_types",
    ]);
    await addProject(run, [{ id: "A", name: "Match A", path: videoA, bookmark: videoA }]);
    await addClipTypes(run, ["Attack"]);
    // Clip k from 0.015 k s to 0.015 k + 0.5 s; the last one ends at 4.985 s.
    await run(
      `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < $1 - 1)
       INSERT INTO clips SELECT 'n' || substr('00' || i, -3), 'A', 1, i * 15 / 1000.0,
         (i * 15 + 500) / 1000.0, CASE i % 3 WHEN 0 THEN 'Note ' || i ELSE '' END, datetime('now') FROM n`,
      [COUNT],
    );
  }

  const cards = () => document.querySelectorAll('[data-testid="clip-card"]');
  const card = (id) => document.querySelector(`[data-testid="clip-card"][data-clip-id="${id}"]`);

  async function start() {
    await seed();
    history.pushState(null, "", "/projects/p1/playback");
    dispatchEvent(new PopStateEvent("popstate"));
    await until("the list", () =>
      [...document.querySelectorAll("h2")].find((h) => h.textContent === `Clips (${COUNT} clips)`),
    );
    await until("the first card", () => card("n000"));
    report("drawn", cards().length);
    // To the end of the page, a screen at a time, as a wheel would.
    while (window.scrollY + window.innerHeight < document.documentElement.scrollHeight - 2) {
      window.scrollBy(0, window.innerHeight * 0.8);
      await sleep(30);
    }
    const last = await until("the last card", () => card("n299"));
    report(
      "drawn at the end",
      cards().length,
      card("n000") ? "with the first" : "without the first",
    );
    const play = [...last.querySelectorAll("button")].find((b) => b.textContent === "▶ Play");
    play.click();
    const video = document.querySelector('[data-testid="player"]');
    const nowLine = () => document.querySelector('[data-testid="now-line"]')?.textContent ?? "";
    await until("the last clip", () => nowLine().includes("0:04.48 - 0:04.98"));
    await until("its end", () => video.paused && video.currentTime >= 4.98);
    report("done", nowLine(), video.currentTime.toFixed(2));
  }

  window.addEventListener("load", () => start().catch((e) => report("failed", String(e))));
})();
