// The page's own statements. Values are always bound; no text is built from user input.

export const SELECT_CLIP_TYPES =
  "SELECT id, name, sort_order FROM clip_types ORDER BY sort_order ASC, name ASC";

// Every clip of every video linked to the project. Clips of one type from different videos
// interleave by start time.
export const SELECT_PROJECT_CLIPS = `SELECT c.id, c.video_id, v.name AS video_name, v.path AS video_path,
  v.bookmark AS video_bookmark, c.clip_type_id, ct.name AS type_name, ct.sort_order,
  c.start, c.end, c.note, c.created_at
FROM clips c
INNER JOIN videos v ON v.id = c.video_id
INNER JOIN project_videos pv ON pv.video_id = v.id
INNER JOIN clip_types ct ON ct.id = c.clip_type_id
WHERE pv.project_id = $1
ORDER BY ct.sort_order ASC, c.start ASC`;

export const UPDATE_CLIP =
  "UPDATE clips SET clip_type_id = $1, start = $2, end = $3, note = $4 WHERE id = $5";
