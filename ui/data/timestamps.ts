// The two `created_at` forms, both UTC. Each table uses one of them.

// ISO timestamp with milliseconds and a trailing Z (projects, playlists).
export function isoTimestamp(date: Date = new Date()): string {
  return date.toISOString();
}

// The other form, the SQLite timestamp "YYYY-MM-DD HH:MM:SS" (videos, links, clips, clip
// types), is made by datetime('now') in the statements themselves.
