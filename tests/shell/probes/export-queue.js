// Page script for the window test of closing while exports run: seeds a competition with one
// long clip, opens its playback page and presses "Export MP4" twice (the test answers each
// save dialog), then reports the exports in line as "PROBE jobs <count>" whenever they change.
(() => {
  const { videoPath } = window.__TIVRA_PROBE__;
  const { addClipTypes, addProject, report, until } = window.__probe;

  const jobs = () => document.querySelectorAll('[data-testid="export-job"]').length;

  async function start() {
    const { execute } = await window.__probe.database([
      "projects",
      "videos",
      "project_videos",
      "clips",
      "clip_types",
    ]);
    await addProject(execute, [{ id: "v1", name: "Match", path: videoPath, bookmark: null }]);
    await addClipTypes(execute, ["Attack"]);
    await execute("INSERT INTO clips VALUES ('c1', 'v1', 1, 0, 60, '', datetime('now'))");
    // Encoded at a new size, so the exports run long enough.
    localStorage.setItem(
      "tivra.playback.export.p1",
      JSON.stringify({ quality: "720p", includeNotes: false }),
    );
    history.pushState(null, "", "/projects/p1/playback");
    dispatchEvent(new PopStateEvent("popstate"));
    const exportButton = await until(() =>
      [...document.querySelectorAll("button")].find((b) => b.textContent === "Export MP4"),
    );
    for (const count of [1, 2]) {
      exportButton.click();
      report("asked", count);
      await until(() => jobs() === count);
    }
    let shown = -1;
    for (;;) {
      if (jobs() !== shown) {
        shown = jobs();
        report("jobs", shown);
      }
      await window.__probe.sleep(100);
    }
  }

  window.__probe.run(start);
})();
