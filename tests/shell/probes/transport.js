// Page script for the window test of the transport: stores a clip type and the video named by
// window.__TIVRA_PROBE__.videoPath, opens its analysis page, and reports on the console as
// "PROBE <event> <value>": "ready" with the player's duration, "seeked" with its time after
// each seek, "rate" with its speed and whether the pitch is kept, "time" while it plays.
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
    await execute(
      "CREATE TABLE IF NOT EXISTS videos (id TEXT PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, bookmark TEXT, file_hash TEXT, duration REAL, created_at TEXT NOT NULL)",
    );
    await execute(
      "CREATE TABLE IF NOT EXISTS clip_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, sort_order INTEGER NOT NULL, created_at TEXT NOT NULL)",
    );
    await execute(
      "INSERT INTO clip_types (id, name, sort_order, created_at) VALUES (1, 'Tackle', 1, datetime('now'))",
    );
    await execute(
      "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ('v1', 'Derby', $1, $1, datetime('now'))",
      [videoPath],
    );

    history.pushState(null, "", "/videos/v1/analysis");
    dispatchEvent(new PopStateEvent("popstate"));
    const player = await until(() => document.querySelector('[data-testid="player"]'));
    player.muted = true;
    await until(() => player.duration > 0);
    player.addEventListener("seeked", () => report("seeked", player.currentTime.toFixed(4)));
    player.addEventListener("ratechange", () => {
      const pitch = player.preservesPitch ?? player.webkitPreservesPitch;
      report("rate", `${player.playbackRate} ${pitch}`);
    });
    player.addEventListener("timeupdate", () => report("time", player.currentTime.toFixed(2)));
    // The transport's own time text, once the frame rate is known.
    await until(() => document.querySelector('[data-testid="transport-time"]'));
    report("ready", player.duration);
  };

  const begin = () => start().catch((e) => report("failed", String(e)));
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", begin);
  } else {
    begin();
  }
})();
