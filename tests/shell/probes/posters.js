// Page script for the window test of the video cards' posters: stores the video named by
// window.__TIVRA_PROBE__.videoPath, opens the video library, and reports on the console as
// "PROBE poster <width>x<height>" once the card's picture has loaded (or "PROBE poster none
// <state>" when it has not after 20 s).
(() => {
  const { videoPath } = window.__TIVRA_PROBE__;
  const report = (event, value = "") => console.log(`PROBE ${event} ${value}`);
  const call = (cmd, args) => window.__TIVRA_IPC__(cmd, args);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  const start = async () => {
    const db = await call("plugin:sql|load", { db: "sqlite:tivra-desk.db" });
    const execute = (query, values = []) => call("plugin:sql|execute", { db, query, values });
    await execute(
      "CREATE TABLE IF NOT EXISTS videos (id TEXT PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, bookmark TEXT, file_hash TEXT, duration REAL, created_at TEXT NOT NULL)",
    );
    await execute(
      "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ('v1', 'Derby', $1, $1, datetime('now'))",
      [videoPath],
    );
    history.pushState(null, "", "/videos");
    dispatchEvent(new PopStateEvent("popstate"));
    for (let i = 0; i < 100; i++) {
      const img = document.querySelector('[data-testid="video-poster"] img');
      if (img?.complete && img.naturalWidth > 0) {
        report("poster", `${img.naturalWidth}x${img.naturalHeight}`);
        return;
      }
      await sleep(200);
    }
    const state = document.querySelector('[data-testid="video-poster"]')?.dataset.state;
    report("poster", `none ${state}`);
  };

  const begin = () => start().catch((e) => report("failed", String(e)));
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", begin);
  } else {
    begin();
  }
})();
