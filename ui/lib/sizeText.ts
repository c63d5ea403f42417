// A number of bytes as people read it: "0 bytes", "820 KB", "4.2 MB", "13.5 GB" (powers of
// 1000, one decimal from MB on).
export function sizeText(bytes: number): string {
  if (!(bytes > 0)) return "0 bytes";
  if (bytes < 1000) return `${Math.round(bytes)} bytes`;
  if (bytes < 1e6) return `${Math.round(bytes / 1e3)} KB`;
  if (bytes < 1e9) return `${(bytes / 1e6).toFixed(1)} MB`;
  return `${(bytes / 1e9).toFixed(1)} GB`;
}
