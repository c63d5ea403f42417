// A list of clips read again, with every clip that did not change replaced by the object the
// page already holds, so that the cards and bars of unchanged clips are not drawn again; when
// nothing changed at all (the same clips, equal, in the same order), the held list itself, so
// that what is built from the list is not built again either.

function sameRecord(a: object, b: object): boolean {
  const keysA = Object.keys(a);
  if (keysA.length !== Object.keys(b).length) return false;
  return keysA.every(
    (key) => (a as Record<string, unknown>)[key] === (b as Record<string, unknown>)[key],
  );
}

export function keepUnchangedClips<C extends { id: string }>(
  previous: readonly C[],
  next: C[],
): C[] {
  if (previous.length === 0) return next;
  const held = new Map(previous.map((clip) => [clip.id, clip]));
  let changed = next.length !== previous.length;
  const rows = next.map((clip, index) => {
    const old = held.get(clip.id);
    if (old !== undefined && sameRecord(old, clip)) {
      if (previous[index] !== old) changed = true;
      return old;
    }
    changed = true;
    return clip;
  });
  return changed ? rows : (previous as C[]);
}
