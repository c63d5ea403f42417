// Page script for the window test of the analysis page: stores two clip types, the video
// named by window.__TIVRA_PROBE__.videoPath and one clip, opens the page, and reports on the
// console as "PROBE <event> <value>": "ready" with the player's duration, "time" and "paused"
// with its time, "clips" with the stored clips whenever the number of cards changes.
(() => {
  const { videoPath } = window.__TIVRA_PROBE__;
  const { report, sleep, database, addClipTypes, addVideo, openAnalysis, run } = window.__probe;

  run(async () => {
    const { execute, select } = await database(["videos", "clips", "clip_types"]);
    await addClipTypes(execute, ["Attack", "Defence"]);
    await addVideo(execute, "Final", videoPath);
    await execute(
      "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ('c1', 'v1', 2, 7, 9.5, 'Low block', datetime('now'))",
    );

    const player = await openAnalysis();
    player.addEventListener("timeupdate", () => report("time", player.currentTime.toFixed(2)));
    player.addEventListener("pause", () => report("paused", player.currentTime.toFixed(2)));
    report("ready", player.duration);

    let cards = -1;
    for (;;) {
      const count = document.querySelectorAll('[data-testid="clip-card"]').length;
      if (count !== cards) {
        cards = count;
        const rows = await select("SELECT clip_type_id, start, end FROM clips ORDER BY start");
        report("clips", JSON.stringify(rows));
      }
      await sleep(200);
    }
  });
})();
