// The pages' data routines against the core's own SQL bridge, once on the SQLite file and once
// on a PostgreSQL team server (TIVRA_PG_URL): what each leaves in the tables, the same on both.
// No page is opened; the routines run here and send their statements as a page does.
import { CLIP_CHANGED_ELSEWHERE, clipChangeStatements, clipRoutines } from "../../ui/data/clips";
import { clipTypeCodeRoutines } from "../../ui/data/clipTypeCodes";
import { clipTypeRoutines } from "../../ui/data/clipTypes";
import { DATABASE_URL, Database, opened } from "../../ui/data/database";
import { labelRoutines } from "../../ui/data/labels";
import { linkRoutines } from "../../ui/data/links";
import { playlistRoutines } from "../../ui/data/playlists";
import { projectRoutines } from "../../ui/data/projects";
import { videoRoutines } from "../../ui/data/videos";
import { type Devserver, expect, test } from "./fixtures";
import {
  addClip,
  addProject,
  addVideos,
  createTables,
  emptyServerLibrary,
  link,
  NO_SERVER,
  type Sql,
} from "./seed";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

// The two kinds of library, with the texts their engines fail with.
interface Library {
  name: string;
  url: string | undefined;
  server: boolean;
  duplicateTypeName: RegExp;
  notNull: RegExp;
}

const LIBRARIES: Library[] = [
  {
    name: "this computer's library",
    url: DATABASE_URL,
    server: false,
    duplicateTypeName: /^error returned from database: UNIQUE constraint failed: clip_types\.name$/,
    notNull: /NOT NULL constraint failed/,
  },
  {
    name: "a team server's library",
    url: process.env.TIVRA_PG_URL,
    server: true,
    duplicateTypeName: /duplicate key value violates unique constraint "clip_types_name_key"/,
    notNull: /violates not-null constraint/,
  },
];

// Every table made; the routines of every page on one loaded database, and a client that
// reads what they left.
async function setUpLibrary(devserver: Devserver, library: Library) {
  const url = library.url ?? DATABASE_URL;
  if (library.server) await emptyServerLibrary(devserver, url);
  const sql = await createTables(devserver, url);
  const db = await Database.load(url, (cmd, args) => devserver.invoke(cmd, args));
  const open = opened(db);
  let item = 0;
  const routines = {
    ...projectRoutines(open),
    ...clipTypeRoutines(open),
    ...clipTypeCodeRoutines(open),
    ...clipRoutines(open),
    ...videoRoutines(open),
    ...linkRoutines(open),
    ...labelRoutines(open),
    ...playlistRoutines(open, {
      playlistId: () => "pl1",
      itemId: () => `item${++item}`,
      now: () => "2024-05-01T10:00:00.000Z",
    }),
  };
  return { sql, r: routines };
}

const rows = (sql: Sql, query: string) => sql.select(query);

// Two videos of project p1 (v1 with clips c1 and c2, v2 with c3) and two clip types.
async function seedClips(sql: Sql) {
  await addProject(sql, { id: "p1", name: "Cup Final" });
  await addVideos(sql, [
    { id: "v1", name: "First half" },
    { id: "v2", name: "Second half" },
  ]);
  await link(sql, "p1", "v1");
  await link(sql, "p1", "v2");
  for (const [id, name, order] of [
    [1, "Attack", 1],
    [2, "Defence", 2],
  ] as const) {
    await sql.execute(
      "INSERT INTO clip_types (id, name, sort_order, created_at) VALUES ($1, $2, $3, '2024-05-01')",
      [id, name, order],
    );
  }
  await addClip(sql, { id: "c1", video_id: "v1", clip_type_id: 1, start: 0, end: 5 });
  await addClip(sql, { id: "c2", video_id: "v1", clip_type_id: 2, start: 10, end: 15 });
  await addClip(sql, { id: "c3", video_id: "v2", clip_type_id: 1, start: 20, end: 25 });
}

for (const library of LIBRARIES) {
  test.describe(library.name, () => {
    test.skip(!library.url, NO_SERVER);
    const setUp = (devserver: Devserver) => setUpLibrary(devserver, library);

    test.describe("clip types", () => {
      test("a new type never takes the id that a deleted type's clips still name", async ({
        devserver,
      }) => {
        const { sql, r } = await setUp(devserver);
        await seedClips(sql);
        await r.saveCodeSettings(2, { hotkey: "d", mode: "window", lead: 5, lag: 5, color: null });
        // The type with the largest id goes; its clip stays, hidden.
        await r.deleteClipTypeWithCodes(2);
        expect(await rows(sql, "SELECT id, clip_type_id FROM clips WHERE id = 'c2'")).toEqual([
          { id: "c2", clip_type_id: 2 },
        ]);
        expect(await rows(sql, "SELECT * FROM clip_type_codes")).toEqual([]);

        await r.addClipType("Corner", 3);
        const corner = (await r.listClipTypes()).find((t) => t.name === "Corner");
        expect(corner?.id).toBe(3);
        expect((await r.listVideoClips("v1")).map((c) => c.id)).toEqual(["c1"]);
        expect((await r.listProjectClips("p1")).map((c) => `${c.id} ${c.type_name}`)).toEqual([
          "c1 Attack",
          "c3 Attack",
        ]);

        // A clip of a type deleted long ago may name an id above every type's.
        await addClip(sql, { id: "c9", video_id: "v2", clip_type_id: 9 });
        await r.addClipType("Foul", 4);
        expect((await r.listClipTypeRows()).map((t) => [t.id, t.name])).toEqual([
          [1, "Attack"],
          [3, "Corner"],
          [10, "Foul"],
        ]);
        // A name that exists fails as before.
        await expect(r.addClipType("Foul", 5)).rejects.toMatch(library.duplicateTypeName);
      });

      test("the first type of an empty table gets id 1; settings are saved and deleted with it", async ({
        devserver,
      }) => {
        const { sql, r } = await setUp(devserver);
        // A database of an earlier release, without the table of settings.
        await sql.execute("DROP TABLE clip_type_codes");
        await r.addClipType("Attack", -1.5);
        await r.saveCodeSettings(1, {
          hotkey: "a",
          mode: "toggle",
          lead: 2,
          lag: 8,
          color: "#112233",
        });
        expect(await rows(sql, "SELECT id, name, sort_order FROM clip_types")).toEqual([
          { id: 1, name: "Attack", sort_order: -1.5 },
        ]);
        expect(await r.listCodeRows()).toEqual([
          {
            clip_type_id: 1,
            hotkey: "a",
            mode: "toggle",
            lead_seconds: 2,
            lag_seconds: 8,
            color: "#112233",
          },
        ]);
        await r.updateClipType(1, "Attacks", 0);
        expect(await rows(sql, "SELECT name, sort_order FROM clip_types")).toEqual([
          { name: "Attacks", sort_order: 0 },
        ]);
        await r.deleteClipTypeWithCodes(1);
        expect(await rows(sql, "SELECT * FROM clip_types")).toEqual([]);
        expect(await rows(sql, "SELECT * FROM clip_type_codes")).toEqual([]);
      });
    });

    test("projects: created, renamed, described and deleted with their links only", async ({
      devserver,
    }) => {
      const { sql, r } = await setUp(devserver);
      await seedClips(sql);
      const project = await r.createProject("Derby");
      expect(project.id).toMatch(UUID);
      expect(await r.findProject(project.id)).toEqual(project);
      await r.updateProject(project.id, "Derby day");
      expect(await r.findProject(project.id)).toMatchObject({ name: "Derby day", description: "" });
      await r.updateProject(project.id, "Derby", "Away");
      expect(await r.findProject(project.id)).toMatchObject({ name: "Derby", description: "Away" });
      await r.linkVideo(project.id, "v1");
      // Linking again changes nothing.
      await r.linkVideo(project.id, "v1");
      expect(await r.linkedVideoIds(project.id)).toEqual(["v1"]);

      await r.deleteProject("p1");
      expect(await r.findProject("p1")).toBeNull();
      expect(await rows(sql, "SELECT project_id, video_id FROM project_videos")).toEqual([
        { project_id: project.id, video_id: "v1" },
      ]);
      // Its videos and their clips stay.
      expect(await rows(sql, "SELECT COUNT(*) AS n FROM clips")).toEqual([{ n: 3 }]);
      expect((await r.listVideos()).map((v) => v.id).sort()).toEqual(["v1", "v2"]);
    });

    test("clips: inserted, changed, deleted with their labels; totals count every clip", async ({
      devserver,
    }) => {
      const { sql, r } = await setUp(devserver);
      await seedClips(sql);
      await r.insertClip({ videoId: "v2", clipTypeId: 2, start: 30, end: 42.5, note: "" });
      const [added] = await rows(sql, "SELECT * FROM clips WHERE start = 30");
      expect(added).toMatchObject({ video_id: "v2", clip_type_id: 2, end: 42.5, note: "" });
      expect(added.id).toMatch(UUID);
      expect(await r.videoTotals("v2")).toEqual({ count: 2, duration: 17.5 });
      expect(await r.videoTotals("none")).toEqual({ count: 0, duration: 0 });

      await r.updateClip("c1", { clipTypeId: 2, start: 1, end: 31, note: "Long ball" });
      expect(
        await rows(sql, `SELECT clip_type_id, start, "end", note FROM clips WHERE id = 'c1'`),
      ).toEqual([{ clip_type_id: 2, start: 1, end: 31, note: "Long ball" }]);

      await r.addLabelGroup("Side", null, false);
      const side = (await r.listLabels()).groups[0].id;
      await r.addLabel(side, "Left", null);
      const [left] = (await r.listLabels()).labels;
      await r.addClipLabel("c1", left, false);
      await r.addClipLabel("c2", left, false);

      // An edit made on the values the page loaded is stored while the clip still has them,
      // and refused once someone else changed it: alone, or with the clip's labels in one
      // transaction, which then leaves the labels as they were.
      const loaded = { clipTypeId: 2, start: 1, end: 31, note: "Long ball" };
      const mine = { ...loaded, note: "Mine" };
      await r.updateClip("c1", mine, loaded);
      await sql.execute("UPDATE clips SET start = 2 WHERE id = 'c1'");
      await expect(r.updateClip("c1", { ...mine, end: 40 }, mine)).rejects.toBe(
        CLIP_CHANGED_ELSEWHERE,
      );
      const failed = await r
        .setClipLabels("c1", [], clipChangeStatements("c1", { ...mine, end: 40 }, mine))
        .then(
          () => "stored",
          (error) => r.changedElsewhere(error, "c1", mine),
        );
      expect(failed).toBe(CLIP_CHANGED_ELSEWHERE);
      expect(await rows(sql, `SELECT start, "end", note FROM clips WHERE id = 'c1'`)).toEqual([
        { start: 2, end: 31, note: "Mine" },
      ]);
      expect((await r.listVideoClipLabels("v1")).get("c1")).toEqual([left.id]);
      // On the values as they are now, the same change goes through with its labels.
      await r.setClipLabels("c1", [], clipChangeStatements("c1", mine, { ...mine, start: 2 }));
      expect((await r.listVideoClipLabels("v1")).get("c1")).toBeUndefined();

      await r.deleteClip("c1");
      expect(await rows(sql, "SELECT id FROM clips WHERE id = 'c1'")).toEqual([]);
      expect(await rows(sql, "SELECT clip_id FROM clip_labels")).toEqual([{ clip_id: "c2" }]);
    });

    test("videos: added with their bookmark, renamed, deleted with clips, labels and links", async ({
      devserver,
    }) => {
      const { sql, r } = await setUp(devserver);
      await seedClips(sql);
      await r.addVideo(" Final ", "/m/final.mp4", async (path) => `bookmark:${path}`);
      const added = (await r.listLibrary()).find((v) => v.path === "/m/final.mp4");
      // A team library keeps no bookmark: one computer's opens nothing on another.
      expect(added).toMatchObject({
        name: " Final ",
        bookmark: library.server ? null : "bookmark:/m/final.mp4",
      });
      expect(added?.id).toMatch(UUID);
      await r.renameVideo("v2", "Second");
      expect(await r.findVideo("v2")).toMatchObject({ name: "Second" });
      expect(await r.findVideo("nope")).toBeNull();

      await r.addLabelGroup("Side", null, true);
      const side = (await r.listLabels()).groups[0].id;
      await r.addLabel(side, "Left", null);
      const [left] = (await r.listLabels()).labels;
      await r.setClipLabels("c2", [left.id]);
      await r.setClipLabels("c3", [left.id]);
      await r.createPlaylist("p1", "Coach");
      await r.savePlaylist("pl1", [{ clipId: "c2", hidden: false }]);

      await r.deleteVideo("v1");
      expect(await r.findVideo("v1")).toBeNull();
      expect(await rows(sql, "SELECT id FROM clips ORDER BY id")).toEqual([{ id: "c3" }]);
      expect(await rows(sql, "SELECT clip_id FROM clip_labels")).toEqual([{ clip_id: "c3" }]);
      expect(await r.linkedVideoIds("p1")).toEqual(["v2"]);
      // Playlist items that name the deleted clips stay; the playback page passes over them.
      expect(await r.loadPlaylistItems("pl1")).toEqual([
        { clip_id: "c2", sort_order: 0, is_hidden: 0 },
      ]);
    });

    test("an earlier release's video table gains the bookmark column; the library makes the table", async ({
      devserver,
    }) => {
      const { sql, r } = await setUp(devserver);
      await sql.execute("DROP TABLE videos");
      expect(await r.listLibrary()).toEqual([]);
      await sql.execute("DROP TABLE videos");
      await sql.execute(
        "CREATE TABLE videos (id TEXT PRIMARY KEY, name TEXT NOT NULL, path TEXT NOT NULL, file_hash TEXT, duration REAL, created_at TEXT NOT NULL)",
      );
      await sql.execute(
        "INSERT INTO videos (id, name, path, created_at) VALUES ('v1', 'Old', '/m/old.mp4', '2020-01-01')",
      );
      expect(await r.findVideo("v1")).toMatchObject({
        id: "v1",
        path: "/m/old.mp4",
        bookmark: null,
      });
      expect((await r.listVideos()).map((v) => v.id)).toEqual(["v1"]);
    });

    test("labels: a one-label group keeps one per clip; deletes take labels off every clip", async ({
      devserver,
    }) => {
      const { sql, r } = await setUp(devserver);
      await seedClips(sql);
      await r.addLabelGroup("Side", "#22c55e", false);
      await r.addLabelGroup("Outcome", null, true);
      const [sideId, outcomeId] = (await r.listLabels()).groups.map((g) => g.id);
      for (const [group, name] of [
        [sideId, "Left"],
        [sideId, "Right"],
        [outcomeId, "Goal"],
        [outcomeId, "Shot"],
      ]) {
        await r.addLabel(group, name, null);
      }
      const label = async (name: string) => {
        const found = (await r.listLabels()).labels.find((l) => l.name === name);
        if (!found) throw new Error(`no label ${name}`);
        return found;
      };
      const onClips = async () =>
        (
          await rows(
            sql,
            "SELECT cl.clip_id, l.name FROM clip_labels cl JOIN labels l ON l.id = cl.label_id ORDER BY cl.clip_id, l.name",
          )
        ).map((row) => `${row.clip_id} ${row.name}`);

      await r.addClipLabel("c1", await label("Left"), false);
      await r.addClipLabel("c1", await label("Right"), false);
      await r.addClipLabel("c1", await label("Goal"), true);
      await r.addClipLabel("c1", await label("Shot"), true);
      await r.addClipLabel("c2", await label("Left"), false);
      expect(await onClips()).toEqual(["c1 Goal", "c1 Right", "c1 Shot", "c2 Left"]);
      expect((await r.listVideoClipLabels("v1")).get("c1")?.length).toBe(3);

      // The clip's own change and its labels in one transaction.
      await r.setClipLabels(
        "c2",
        [(await label("Goal")).id],
        [{ query: "UPDATE clips SET note = $1 WHERE id = $2", values: ["Header", "c2"] }],
      );
      expect(await onClips()).toEqual(["c1 Goal", "c1 Right", "c1 Shot", "c2 Goal"]);
      expect(await rows(sql, "SELECT note FROM clips WHERE id = 'c2'")).toEqual([
        { note: "Header" },
      ]);

      await r.deleteLabel((await label("Goal")).id);
      expect(await onClips()).toEqual(["c1 Right", "c1 Shot"]);
      await r.deleteLabelGroup(sideId);
      expect(await onClips()).toEqual(["c1 Shot"]);
      expect((await r.listLabels()).labels.map((l) => l.name)).toEqual(["Shot"]);
    });

    test("playlists: a save replaces the items, a failed one leaves the former; deletes go whole", async ({
      devserver,
    }) => {
      const { sql, r } = await setUp(devserver);
      // An earlier release's database may lack the playlist tables.
      await sql.execute("DROP TABLE project_playlist_items");
      await sql.execute("DROP TABLE project_playlists");
      const id = await r.createPlaylist("p1", "Coach");
      expect(await r.listPlaylists("p1")).toEqual([
        { id, project_id: "p1", name: "Coach", created_at: "2024-05-01T10:00:00.000Z" },
      ]);
      await r.savePlaylist(id, [
        { clipId: "d", hidden: false },
        { clipId: "a", hidden: true },
      ]);
      await r.savePlaylist(id, [
        { clipId: "a", hidden: false },
        { clipId: "b", hidden: false },
        { clipId: "d", hidden: true },
      ]);
      const saved = [
        { clip_id: "a", sort_order: 0, is_hidden: 0 },
        { clip_id: "b", sort_order: 1, is_hidden: 0 },
        { clip_id: "d", sort_order: 2, is_hidden: 1 },
      ];
      expect(await r.loadPlaylistItems(id)).toEqual(saved);

      // The last item cannot be stored: nothing of this save stays.
      const broken = [
        { clipId: "e", hidden: false },
        { clipId: null as unknown as string, hidden: false },
      ];
      await expect(r.savePlaylist(id, broken)).rejects.toMatch(library.notNull);
      expect(await r.loadPlaylistItems(id)).toEqual(saved);

      await r.savePlaylist(id, []);
      expect(await r.loadPlaylistItems(id)).toEqual([]);
      await r.savePlaylist(id, [{ clipId: "a", hidden: false }]);
      await r.deletePlaylist(id);
      expect(await r.listPlaylists("p1")).toEqual([]);
      expect(await rows(sql, "SELECT * FROM project_playlist_items")).toEqual([]);
    });
  });
}
