// Page script for the window test of the label keys: stores the clip type Attack (key A), the
// label group Side with Left (key 1) and Right (key 2), the video named by
// window.__TIVRA_PROBE__.videoPath, opens its analysis page, and reports on the console as
// "PROBE <event> <value>": "ready" with the player's duration, "time" with its time, "press"
// at each key press, "labels" with the stored clips and their labels whenever they change.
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
      "label_groups",
      "labels",
      "clip_labels",
    ]);
    await execute(
      "INSERT INTO label_groups (id, name, sort_order, color, allow_several, created_at) VALUES ('side', 'Side', 1, NULL, 0, datetime('now'))",
    );
    for (const [id, name, key, order] of [
      ["left", "Left", "1", 1],
      ["right", "Right", "2", 2],
    ]) {
      await execute(
        "INSERT INTO labels (id, group_id, name, sort_order, hotkey, created_at) VALUES ($1, 'side', $2, $3, $4, datetime('now'))",
        [id, name, order, key],
      );
    }
    await addClipTypes(execute, ["Attack", "Defence"]);
    await execute(
      "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds) VALUES (1, 'a', 'window', 2, 3)",
    );
    await addVideo(execute, "Final", videoPath);

    const player = await openAnalysis();
    await until(() => document.querySelector('[data-testid="label-button"]'));
    player.addEventListener("timeupdate", () => report("time", player.currentTime.toFixed(2)));
    // The player's time at each key press the window sees.
    window.addEventListener("keydown", () => report("press", player.currentTime), true);
    report("ready", player.duration);

    let last = "";
    for (;;) {
      const rows = JSON.stringify(
        await select(
          "SELECT c.clip_type_id, c.start, cl.label_id FROM clips c LEFT JOIN clip_labels cl ON cl.clip_id = c.id ORDER BY c.start, cl.label_id",
        ),
      );
      if (rows !== last) {
        last = rows;
        report("labels", rows);
      }
      await sleep(200);
    }
  });
})();
