// The clip type filter: which types' clips are shown, and the text on its button.

// "All Clip Types" when every type is selected (also when no type could be read, so nothing
// is selected out of nothing), "None selected" when none is, otherwise the count.
export function filterLabel(selectedCount: number, typeCount: number): string {
  if (selectedCount === typeCount) return "All Clip Types";
  if (selectedCount === 0) return "None selected";
  return `${selectedCount} selected`;
}

// A check box: removes its type when selected, else adds it at the end.
export function toggleType(filter: readonly number[], typeId: number): number[] {
  return filter.includes(typeId) ? filter.filter((id) => id !== typeId) : [...filter, typeId];
}
