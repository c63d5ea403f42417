// Page script for the window test of the code keys: stores the clip types Attack (key A, 2 s
// before and 3 s after) and Defence (key D, start / stop), the video named by window.__TIVRA_PROBE__.videoPath,
// opens its analysis page, and reports on the console as "PROBE <event> <value>": "ready"
// with the player's duration, "time" with its time, "clips" with the stored clips whenever
// they change.
(() => {
  const { videoPath } = window.__TIVRA_PROBE__;
  const { report, sleep, until, database, addClipTypes, addVideo, openAnalysis, run } =
    window.__probe;

  run(async () => {
    const { execute, select } = await database([
      "videos",
      "clips",
      "clip_types",
      "clip_type_codes",
    ]);
    await addClipTypes(execute, ["Attack", "Defence"]);
    await execute(
      "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds) VALUES (1, 'a', 'window', 2, 3), (2, 'q', 'toggle', 5, 5)",
    );
    await addVideo(execute, "Final", videoPath);

    const player = await openAnalysis();
    await until(() => document.querySelector('[data-testid="code-button"]'));
    player.addEventListener("timeupdate", () => report("time", player.currentTime.toFixed(2)));
    // The player's time at each key press the window sees.
    window.addEventListener("keydown", () => report("press", player.currentTime), true);
    report("ready", player.duration);

    let last = "";
    for (;;) {
      const rows = JSON.stringify(
        await select("SELECT clip_type_id, start, end, note FROM clips ORDER BY start"),
      );
      if (rows !== last) {
        last = rows;
        report("clips", rows);
      }
      await sleep(200);
    }
  });
})();
