// The records the playback page works with.

// One clip of any video linked to the project, as the clip query reads it.
export interface ProjectClip {
  id: string;
  video_id: string;
  video_name: string;
  video_path: string;
  // May be null (videos added while bookmarks could not be made play from their path).
  video_bookmark: string | null;
  clip_type_id: number;
  type_name: string;
  sort_order: number;
  start: number;
  end: number;
  note: string | null;
  created_at: string;
}

export interface ClipType {
  id: number;
  name: string;
  sort_order: number;
}
