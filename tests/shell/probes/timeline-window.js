// Page script for the window test of timeline files through the real dialogs: stores two clip
// types, a label, the video named by window.__TIVRA_PROBE__.videoPath twice (v1 with two
// clips, one labelled; v2 without), exports v1's timeline from its analysis page and imports
// the file onto v2's.
// The test answers the native dialogs, and creates the file `goOn` once it has closed the
// export's message, so that the import's dialog does not open behind it. Reports on the console as "PROBE <event> <json>":
// "exporting" and "importing" when a file dialog is about to show, "preview" with the
// preview's text, "stored" with each video's clips and their labels once the import is done.
(() => {
  const { videoPath, goOn } = window.__TIVRA_PROBE__;
  const report = (event, value = "") => console.log(`PROBE ${event} ${JSON.stringify(value)}`);
  const call = (cmd, args) => window.__TIVRA_IPC__(cmd, args);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const until = async (check) => {
    for (;;) {
      const value = check();
      if (value) return value;
      await sleep(100);
    }
  };
  const button = (text) =>
    [...document.querySelectorAll("button")].find(
      (b) => b.textContent.trim() === text && !b.disabled,
    );
  const open = async (videoId) => {
    history.pushState(null, "", `/videos/${videoId}/analysis`);
    dispatchEvent(new PopStateEvent("popstate"));
    // The video's name is its id; the page before it may still show for a moment.
    await until(
      () =>
        document.querySelector('[data-testid="video-title"]')?.textContent === videoId &&
        button("Export timeline…"),
    );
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
      "INSERT INTO clip_types (id, name, sort_order, created_at) VALUES (1, 'Attack', 1, datetime('now'))",
    );
    for (const id of ["v1", "v2"]) {
      await execute(
        "INSERT INTO videos (id, name, path, created_at) VALUES ($1, $1, $2, datetime('now'))",
        [id, videoPath],
      );
    }
    await execute(
      "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ('c1', 'v1', 1, 1.25, 3.5, 'Run & <shot> \"wide\" 🎯', datetime('now'))",
    );
    // A type the other video's database lacks: the import creates it.
    await execute(
      "INSERT INTO clip_types (id, name, sort_order, created_at) VALUES (2, 'Press', 2, datetime('now'))",
    );
    await execute(
      "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ('c2', 'v1', 2, 4, 6.001, '', datetime('now'))",
    );

    // A label on the first clip; both videos share the database, so the import finds it.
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
      "INSERT INTO label_groups (id, name, sort_order, created_at) VALUES ('g', 'Outcome & more', 1, datetime('now'))",
    );
    await execute(
      "INSERT INTO labels (id, group_id, name, sort_order, created_at) VALUES ('l', 'g', 'Goal ⚽', 1, datetime('now'))",
    );
    await execute("INSERT INTO clip_labels (clip_id, label_id) VALUES ('c1', 'l')");

    await open("v1");
    await until(() => document.querySelector('[data-testid="clip-label"]'));
    report("exporting");
    button("Export timeline…").click();
    for (let ready = false; !ready; await sleep(200)) {
      ready = await call("file_exists", { path: goOn });
    }
    // v1's clips as exported, read before the colleague's database forgets Press: a type
    // made again by the import takes a new id, so v1's Press clip no longer joins it.
    const storedClips = (id) =>
      select(
        "SELECT ct.name, c.start, c.end, c.note, (SELECT group_concat(l.name) FROM clip_labels cl JOIN labels l ON l.id = cl.label_id WHERE cl.clip_id = c.id) AS labels FROM clips c JOIN clip_types ct ON ct.id = c.clip_type_id WHERE c.video_id = $1 ORDER BY c.start",
        [id],
      );
    const stored = { v1: await storedClips("v1") };
    // The colleague's database knows Attack only.
    await execute("DELETE FROM clip_types WHERE id = 2");

    await open("v2");
    report("importing");
    button("Import timeline…").click();
    const preview = await until(() => document.querySelector('[data-testid="import-preview"]'));
    report("preview", preview.textContent);
    button("Import 2 clips").click();
    await until(() => document.querySelectorAll('[data-testid="clip-card"]').length === 2);
    stored.v2 = await storedClips("v2");
    report("stored", stored);
  };

  const begin = () => start().catch((e) => report("failed", String(e)));
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", begin);
  } else {
    begin();
  }
})();
