// Page script for the window test of the analysis page: stores two clip types, the video
// named by window.__TIVRA_PROBE__.videoPath and one clip, opens the page, and reports on the
// console as "PROBE <event> <value>": "ready" with the player's duration, "time" and "paused"
// with its time, "clips" with the stored clips whenever the number of cards changes.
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
      "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ('v1', 'Final', $1, $1, datetime('now'))",
      [videoPath],
    );
    await execute(
      "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ('c1', 'v1', 2, 7, 9.5, 'Low block', datetime('now'))",
    );

    history.pushState(null, "", "/videos/v1/analysis");
    dispatchEvent(new PopStateEvent("popstate"));
    const player = await until(() => document.querySelector('[data-testid="player"]'));
    player.muted = true;
    await until(() => player.duration > 0);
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
  };

  const begin = () => start().catch((e) => report("failed", String(e)));
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", begin);
  } else {
    begin();
  }
})();
