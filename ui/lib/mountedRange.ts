// Which items of a long list are drawn: the ones in and near the visible part, and also those
// kept wherever they are (the one being dragged, the one holding the keyboard focus or being
// edited), so a drag or a focused button is not lost when the list scrolls away from it.

// The indexes to draw, ascending and each once: `inView` (ascending) and the `kept` indexes
// that lie within a list of `count` cards.
export function mountedIndexes(
  inView: readonly number[],
  kept: readonly (number | null | undefined)[],
  count: number,
): number[] {
  const extra = kept.filter(
    (index): index is number =>
      index !== null &&
      index !== undefined &&
      index >= 0 &&
      index < count &&
      !inView.includes(index),
  );
  if (extra.length === 0) return [...inView];
  return [...new Set([...inView, ...extra])].sort((a, b) => a - b);
}
