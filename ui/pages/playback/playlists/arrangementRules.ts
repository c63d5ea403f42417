// What a save stores, and what choosing a stored playlist makes of it.
import type { ProjectClip } from "../../../data/clips";
import type { PlaylistItem, StoredEntry } from "../../../data/playlists";

// The shown cards in their order; then the hidden clips in the order they were hidden
// (flag 1); then every other clip of the page, those the clip type filter hides, in loaded
// order (flag 0). Every clip of the page is stored exactly once.
export function storedList(
  shown: readonly ProjectClip[],
  hidden: readonly string[],
  clips: readonly ProjectClip[],
): StoredEntry[] {
  const hiddenIds = new Set(hidden);
  const listed = new Set<string>();
  const entries: StoredEntry[] = [];
  const add = (clipId: string) => {
    if (listed.has(clipId)) return;
    listed.add(clipId);
    entries.push({ clipId, hidden: hiddenIds.has(clipId) });
  };
  for (const clip of shown) add(clip.id);
  for (const id of hidden) add(id);
  for (const clip of clips) add(clip.id);
  return entries;
}

// A chosen playlist's order and hidden set: its items in stored order, then the page's clips
// that have no item (tagged after the save) in loaded order. Only clips that still exist can
// be hidden, so deleted clips neither count on "Show Hidden" nor come back at the next save.
export function arrangementFromItems(
  items: readonly PlaylistItem[],
  clips: readonly ProjectClip[],
): { order: string[]; hidden: string[] } {
  const sorted = [...items].sort((a, b) => a.sort_order - b.sort_order);
  const order = new Set(sorted.map((item) => item.clip_id));
  for (const clip of clips) order.add(clip.id);
  const existing = new Set(clips.map((clip) => clip.id));
  const hidden = new Set(
    sorted
      .filter((item) => Number(item.is_hidden) === 1 && existing.has(item.clip_id))
      .map((i) => i.clip_id),
  );
  return { order: [...order], hidden: [...hidden] };
}
