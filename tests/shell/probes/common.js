// Written in front of every window test's page script: reports on the console as
// "PROBE <event> <value>", the command bridge, waiting, the test's own tables and rows in the
// application's database, and opening a video's analysis page.
window.__probe = (() => {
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
  // The same, but failing with `what` once `ms` have gone by.
  const untilWithin = async (what, check, ms = 30_000) => {
    const end = Date.now() + ms;
    for (;;) {
      const value = check();
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  };

  // The tables as the application makes them; a script makes those it fills before the page
  // opens the database.
  const TABLES = {
    projects:
      "CREATE TABLE IF NOT EXISTS projects (id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT, created_at TEXT NOT NULL)",
    project_videos:
      "CREATE TABLE IF NOT EXISTS project_videos (id TEXT PRIMARY KEY, project_id TEXT NOT NULL, video_id TEXT NOT NULL, created_at TEXT NOT NULL, UNIQUE(project_id, video_id))",
    videos:
      "CREATE TABLE IF NOT EXISTS videos (id TEXT PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, bookmark TEXT, file_hash TEXT, duration REAL, created_at TEXT NOT NULL)",
    clips:
      "CREATE TABLE IF NOT EXISTS clips (id TEXT PRIMARY KEY, video_id TEXT NOT NULL, clip_type_id INTEGER NOT NULL, start REAL NOT NULL, end REAL NOT NULL, note TEXT, created_at TEXT NOT NULL)",
    clip_types:
      "CREATE TABLE IF NOT EXISTS clip_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, sort_order INTEGER NOT NULL, created_at TEXT NOT NULL)",
    clip_type_codes:
      "CREATE TABLE IF NOT EXISTS clip_type_codes (clip_type_id INTEGER PRIMARY KEY, hotkey TEXT UNIQUE, mode TEXT NOT NULL DEFAULT 'window', lead_seconds REAL NOT NULL DEFAULT 5, lag_seconds REAL NOT NULL DEFAULT 5, color TEXT)",
    label_groups:
      "CREATE TABLE IF NOT EXISTS label_groups (id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE, sort_order INTEGER NOT NULL, color TEXT, allow_several INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)",
    labels:
      "CREATE TABLE IF NOT EXISTS labels (id TEXT PRIMARY KEY, group_id TEXT NOT NULL, name TEXT NOT NULL, sort_order INTEGER NOT NULL, hotkey TEXT UNIQUE, created_at TEXT NOT NULL, UNIQUE(group_id, name))",
    clip_labels:
      "CREATE TABLE IF NOT EXISTS clip_labels (clip_id TEXT NOT NULL, label_id TEXT NOT NULL, PRIMARY KEY (clip_id, label_id))",
  };

  // Opens the application's database with the named tables made; answers execute and select.
  const database = async (tables) => {
    const db = await call("plugin:sql|load", { db: "sqlite:tivra-desk.db" });
    const execute = (query, values = []) => call("plugin:sql|execute", { db, query, values });
    const select = (query, values = []) => call("plugin:sql|select", { db, query, values });
    for (const table of tables) await execute(TABLES[table]);
    return { execute, select };
  };

  // Clip types with ids 1, 2, … in the order given.
  const addClipTypes = async (execute, names) => {
    for (const [index, name] of names.entries()) {
      await execute(
        "INSERT INTO clip_types (id, name, sort_order, created_at) VALUES ($1, $2, $1, datetime('now'))",
        [index + 1, name],
      );
    }
  };

  const addVideo = (execute, name, path) =>
    execute(
      "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ('v1', $1, $2, $2, datetime('now'))",
      [name, path],
    );

  // Project p1 "League" with the videos given ({ id, name, path, bookmark }) linked to it.
  const addProject = async (execute, videos) => {
    await execute("INSERT INTO projects VALUES ('p1', 'League', '', '2024-05-01T10:00:00.000Z')");
    for (const [index, { id, name, path, bookmark }] of videos.entries()) {
      await execute(
        "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ($1, $2, $3, $4, datetime('now'))",
        [id, name, path, bookmark],
      );
      await execute("INSERT INTO project_videos VALUES ($1, 'p1', $2, datetime('now'))", [
        `l${index + 1}`,
        id,
      ]);
    }
  };

  // Opens video v1's analysis page; answers its player, muted, once its length is known.
  const openAnalysis = async () => {
    history.pushState(null, "", "/videos/v1/analysis");
    dispatchEvent(new PopStateEvent("popstate"));
    const player = await until(() => document.querySelector('[data-testid="player"]'));
    player.muted = true;
    await until(() => player.duration > 0);
    return player;
  };

  // Runs the script once the page's document is there; a failure is reported, not thrown.
  const run = (start) => {
    const begin = () => start().catch((e) => report("failed", String(e)));
    if (document.readyState === "loading") {
      document.addEventListener("DOMContentLoaded", begin);
    } else {
      begin();
    }
  };

  return {
    report,
    call,
    sleep,
    until,
    untilWithin,
    database,
    addClipTypes,
    addVideo,
    addProject,
    openAnalysis,
    run,
  };
})();
