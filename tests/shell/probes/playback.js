// Page script for the window test: seeds a project with clips alternating between two videos
// through the real bridges, opens its playback page, presses "Play All" and reports on the
// console what the page's player does: "PROBE load A", "PROBE seek B 2.2", "PROBE done".
(() => {
  const { videoA, videoB } = window.__TIVRA_PROBE__;
  const report = (...parts) => console.log("PROBE", ...parts);
  const { addClipTypes, addProject, untilWithin: until } = window.__probe;

  async function seed() {
    const { execute: run } = await window.__probe.database([
      "projects",
      "videos",
      "project_videos",
      "clips",
      "clip_types",
    ]);
    await addProject(run, [
      { id: "A", name: "Match A", path: videoA, bookmark: videoA },
      { id: "B", name: "Match B", path: videoB, bookmark: null },
    ]);
    await addClipTypes(run, ["Attack"]);
    const clips = [
      ["c1", "A", 0.5, 1.3],
      ["c2", "B", 1.0, 1.8],
      ["c3", "B", 2.2, 3.0],
      ["c4", "A", 3.0, 3.75],
    ];
    for (const [id, video, start, end] of clips) {
      await run("INSERT INTO clips VALUES ($1, $2, 1, $3, $4, '', datetime('now'))", [
        id,
        video,
        start,
        end,
      ]);
    }
  }

  async function start() {
    await seed();
    history.pushState(null, "", "/projects/p1/playback");
    dispatchEvent(new PopStateEvent("popstate"));
    const playAll = await until("Play All", () =>
      [...document.querySelectorAll("button")].find((b) => b.textContent === "Play All (4)"),
    );
    const video = document.querySelector('[data-testid="player"]');
    const name = () => (decodeURIComponent(video.currentSrc).includes("match a") ? "A" : "B");
    video.addEventListener("loadstart", () => report("load", name()));
    video.addEventListener("seeking", () =>
      report("seek", name(), Math.round(video.currentTime * 10) / 10),
    );
    video.addEventListener("error", () => report("error", video.error?.code));
    playAll.click();
    const nowLine = () => document.querySelector('[data-testid="now-line"]')?.textContent ?? "";
    await until("the last clip", () => nowLine().includes("0:03.00 - 0:03.75"));
    // Paused at the last clip's end, with the timeline's now-playing label gone.
    await until("the end of the queue", () => {
      const timeline = document.querySelector('[data-testid="clip-timeline"]')?.textContent;
      return (
        video.paused && video.currentTime >= 3.7 && timeline && !timeline.includes("Now Playing")
      );
    });
    report("done", nowLine(), video.currentTime.toFixed(2));
  }

  window.addEventListener("load", () => start().catch((e) => report("failed", String(e))));
})();
