// The two `created_at` forms, both UTC. Each table uses one of them.

// ISO timestamp with milliseconds and a trailing Z (projects, playlists).
export function isoTimestamp(date: Date = new Date()): string {
  return date.toISOString();
}

// SQLite timestamp "YYYY-MM-DD HH:MM:SS", the text of datetime('now') (videos, links, clips,
// clip types). Pages stamp those rows in the statement itself; this form is for readers and
// test rows.
export function sqliteTimestamp(date: Date = new Date()): string {
  return date.toISOString().slice(0, 19).replace("T", " ");
}

// The SQL expression that stamps a row with the SQLite timestamp.
export const SQLITE_NOW = "datetime('now')";
