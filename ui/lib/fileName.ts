// The file name shown for a stored path: the last segment after the last "/" or "\", so
// paths of either platform read the same.
export function fileName(path: string | null | undefined): string {
  if (!path) return "";
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  return path.slice(cut + 1);
}
