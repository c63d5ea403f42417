// Page script for the window test of the label keys: stores the clip type Attack (key A), the
// label group Side with Left (key 1) and Right (key 2), the video named by
// window.__TIVRA_PROBE__.videoPath, opens its analysis page, and reports on the console as
// "PROBE <event> <value>": "ready" with the player's duration, "time" with its time, "press"
// at each key press, "labels" with the stored clips and their labels whenever they change.
(() => {
  const { videoPath } = window.__TIVRA_PROBE__;
  const report = (event, value = "") => console.log(`PROBE ${event} ${value}`);
  const call = (cmd, args) => window.__TIVRA_IPC__(cmd, args);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const until = async (check) => {
    for (;;) {
      const value = check();
      if (value) return value;
      await sleep(100);
    }
  };

  const start = async () => {
    const db = await call("plugin:sql|load", { db: "sqlite:tivra-desk.db" });
    const execute = (query, values = []) => call("plugin:sql|execute", { db, query, values });
    const select = (query, values = []) => call("plugin:sql|select", { db, query, values });
    await execute(
      "CREATE TABLE IF NOT EXISTS videos (id TEXT PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, bookmark TEXT, file_hash TEXT, duration REAL, created_at TEXT NOT NULL)",
    );
    await execute(
      "CREATE TABLE IF NOT EXISTS clips (id TEXT PRIMARY KEY, video_id TEXT NOT NULL, clip_type_id INTEGER NOT NULL, start REAL NOT NULL, end REAL NOT NULL, note TEXT, created_at TEXT NOT NULL)",
    );
    await execute(
      "CREATE TABLE IF NOT EXISTS clip_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, sort_order INTEGER NOT NULL, created_at TEXT NOT NULL)",
    );
    await execute(
      "CREATE TABLE IF NOT EXISTS clip_type_codes (clip_type_id INTEGER PRIMARY KEY, hotkey TEXT UNIQUE, mode TEXT NOT NULL DEFAULT 'window', lead_seconds REAL NOT NULL DEFAULT 5, lag_seconds REAL NOT NULL DEFAULT 5, color TEXT)",
    );
    await execute(
      "CREATE TABLE IF NOT EXISTS label_groups (id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE, sort_order INTEGER NOT NULL, color TEXT, allow_several INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)",
    );
    await execute(
      "CREATE TABLE IF NOT EXISTS labels (id TEXT PRIMARY KEY, group_id TEXT NOT NULL, name TEXT NOT NULL, sort_order INTEGER NOT NULL, hotkey TEXT UNIQUE, created_at TEXT NOT NULL, UNIQUE(group_id, name))",
    );
    await execute(
      "CREATE TABLE IF NOT EXISTS clip_labels (clip_id TEXT NOT NULL, label_id TEXT NOT NULL, PRIMARY KEY (clip_id, label_id))",
    );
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
    for (const [id, name] of [
      [1, "Attack"],
      [2, "Defence"],
    ]) {
      await execute(
        "INSERT INTO clip_types (id, name, sort_order, created_at) VALUES ($1, $2, $1, datetime('now'))",
        [id, name],
      );
    }
    await execute(
      "INSERT INTO clip_type_codes (clip_type_id, hotkey, mode, lead_seconds, lag_seconds) VALUES (1, 'a', 'window', 2, 3)",
    );
    await execute(
      "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ('v1', 'Final', $1, $1, datetime('now'))",
      [videoPath],
    );

    history.pushState(null, "", "/videos/v1/analysis");
    dispatchEvent(new PopStateEvent("popstate"));
    const player = await until(() => document.querySelector('[data-testid="player"]'));
    player.muted = true;
    await until(() => player.duration > 0);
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
  };

  const begin = () => start().catch((e) => report("failed", String(e)));
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", begin);
  } else {
    begin();
  }
})();
