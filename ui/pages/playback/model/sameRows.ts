// Clips read again after an edit: every row that did not change keeps the object the page
// already holds, so the cards, bars and lists built from it see no change and are not drawn
// again. Only the edited clip (and any clip changed elsewhere meanwhile) is new.
import type { ProjectClip } from "../../../data/clips";

const FIELDS: readonly (keyof ProjectClip)[] = [
  "id",
  "video_id",
  "video_name",
  "video_path",
  "video_bookmark",
  "clip_type_id",
  "type_name",
  "sort_order",
  "start",
  "end",
  "note",
  "created_at",
];

const same = (a: ProjectClip, b: ProjectClip): boolean =>
  FIELDS.every((field) => Object.is(a[field], b[field]));

// `fresh` in its own order, with the rows of `held` put in place of their equal copies. When
// nothing changed at all, `held` itself.
export function keepSameRows(held: readonly ProjectClip[], fresh: ProjectClip[]): ProjectClip[] {
  if (held.length === 0) return fresh;
  const byId = new Map(held.map((clip) => [clip.id, clip]));
  let changed = fresh.length !== held.length;
  const rows = fresh.map((clip, index) => {
    const former = byId.get(clip.id);
    if (former && same(former, clip)) {
      if (held[index] !== former) changed = true;
      return former;
    }
    changed = true;
    return clip;
  });
  return changed ? rows : (held as ProjectClip[]);
}
