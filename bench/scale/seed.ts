// The season the scale benchmark measures: one competition of ten videos, twelve clip types,
// clips with notes spread over the whole length of the videos (a share of them on the first
// video), a library of videos beyond the competition's, and a saved playlist of every clip in
// the reverse of the loaded order. Everything goes in through the SQL bridge in a few
// statements, so seeding 5,000 clips takes well under a second.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import type { Devserver } from "../../tests/e2e/fixtures";
import { addClipTypes, addProject, createTables, type Sql } from "../../tests/e2e/seed";

export const PROJECT = "season";
// The video the analysis page opens: it holds `onFirstVideo` of the clips.
export const FIRST_VIDEO = "v1";
export const PLAYLIST_NAME = "Whole season";
const COMPETITION_VIDEOS = 10;
const CLIP_TYPES = [
  "Attack",
  "Defence",
  "Counter",
  "Press",
  "Shot",
  "Goal",
  "Save",
  "Corner",
  "Free Kick",
  "Throw-in",
  "Foul",
  "Offside",
];
// A match: 90 minutes.
export const VIDEO_SECONDS = 5400;

export interface Season {
  clips: number;
  onFirstVideo: number;
  libraryVideos: number;
}

export const LARGE: Season = { clips: 5000, onFirstVideo: 2000, libraryVideos: 500 };
export const SMALL: Season = { clips: 50, onFirstVideo: 20, libraryVideos: 10 };

// A 90-minute H.264 video at one frame a second and 160×90, without sound: a few seconds to
// make, and every competition and library video points at it (the pages key videos by id, and
// the core makes its poster and facts once per file).
export function makeMatchVideo(dir: string): string {
  const path = join(dir, "match.mp4");
  execFileSync("ffmpeg", [
    ...["-v", "error", "-y"],
    ...["-f", "lavfi", "-i", `testsrc2=size=160x90:rate=1:duration=${VIDEO_SECONDS}`],
    ...["-c:v", "libx264", "-preset", "ultrafast", "-g", "10", "-pix_fmt", "yuv420p"],
    ...["-movflags", "+faststart", path],
  ]);
  return path;
}

// Answers the SQL client; the page's own schema statements make the tables.
export async function seedSeason(
  devserver: Devserver,
  season: Season,
  videoPath: string,
): Promise<Sql> {
  const db = await createTables(devserver);
  await addProject(db, { id: PROJECT, name: "Season" });
  // Competition videos v1…v10 (newest last), then the rest of the library, older.
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
     INSERT INTO videos (id, name, path, bookmark, created_at)
     SELECT CASE WHEN i <= $2 THEN 'v' || i ELSE 'lib' || i END,
            CASE WHEN i <= $2 THEN 'Match ' || i ELSE 'Library video ' || i END,
            $3, NULL, datetime('2024-01-01', '+' || ($1 - i) || ' minutes') FROM n`,
    [season.libraryVideos, COMPETITION_VIDEOS, videoPath],
  );
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1)
     INSERT INTO project_videos (id, project_id, video_id, created_at)
     SELECT $2 || '/v' || i, $2, 'v' || i, datetime('now') FROM n`,
    [COMPETITION_VIDEOS, PROJECT],
  );
  await addClipTypes(
    db,
    CLIP_TYPES.map((name, i) => ({ id: i + 1, name, sort_order: i + 1 })),
  );
  // Clip k1…k<onFirstVideo> on the first video, the rest round the other nine. Each video's
  // clips are spread evenly over the match with a little jitter, 4 to 12 seconds long, and
  // the types take turns. Every clip has a note; some are long enough to be cut.
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1),
     placed AS (
       SELECT i,
              CASE WHEN i <= $2 THEN 1 ELSE 2 + (i - $2) % ($3 - 1) END AS video,
              CASE WHEN i <= $2 THEN i ELSE (i - $2 - 1) / ($3 - 1) + 1 END AS nth,
              CASE WHEN i <= $2 THEN $2 ELSE ($1 - $2 + $3 - 2) / ($3 - 1) END AS per_video
       FROM n)
     INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at)
     SELECT 'k' || i, 'v' || video, 1 + i % $4,
            round(($5 - 20) * (nth - 0.5) / per_video + (i * 7 % 10) * 0.1, 2),
            round(($5 - 20) * (nth - 0.5) / per_video + (i * 7 % 10) * 0.1 + 4 + i % 9, 2),
            CASE i % 3
              WHEN 0 THEN 'Note ' || i
              WHEN 1 THEN 'Pressed high on the left, ball won back in ' || (i % 7 + 2) || ' seconds'
              ELSE 'Switch of play from the right half space to the far wing, cross cut out at the near post'
            END,
            datetime('2024-01-01', '+' || i || ' seconds')
     FROM placed`,
    [season.clips, season.onFirstVideo, COMPETITION_VIDEOS, CLIP_TYPES.length, VIDEO_SECONDS],
  );
  // Every clip in the reverse of the page's loaded order (clip type, then start), none hidden.
  const playlist = "playlist_whole_season";
  await db.execute(
    "INSERT INTO project_playlists (id, project_id, name, created_at) VALUES ($1, $2, $3, $4)",
    [playlist, PROJECT, PLAYLIST_NAME, "2024-06-01T10:00:00.000Z"],
  );
  await db.execute(
    `INSERT INTO project_playlist_items (id, playlist_id, clip_id, sort_order, is_hidden)
     SELECT 'item_' || c.id, $1, c.id,
            ROW_NUMBER() OVER (ORDER BY ct.sort_order DESC, c.start DESC) - 1, 0
     FROM clips c JOIN clip_types ct ON ct.id = c.clip_type_id`,
    [playlist],
  );
  return db;
}

// The clips Ctrl+S stored during a run, so the next measure starts from the seeded season.
export async function removeTaggedClips(db: Sql): Promise<void> {
  await db.execute("DELETE FROM clips WHERE id NOT LIKE 'k%'");
}
