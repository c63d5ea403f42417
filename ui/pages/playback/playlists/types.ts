// Stored playlists as the page reads them.

// The playlist list's value for "Original Order", which stands for no playlist.
export const ORIGINAL = "original";

export interface Playlist {
  id: string;
  project_id: string;
  name: string;
  created_at: string;
}

export interface PlaylistItem {
  clip_id: string;
  sort_order: number;
  is_hidden: number;
}

// One entry of the list a save stores: the clip at its position, hidden or not.
export interface StoredEntry {
  clipId: string;
  hidden: boolean;
}
