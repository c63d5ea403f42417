// Videos of a team library live on a shared drive that each analyst's computer may see at a
// different place. A path under this computer's media folder is stored relative to it, and a
// stored relative path is found under the media folder of whichever computer reads it. Paths
// elsewhere are stored as they are. The library on this computer keeps its paths untouched.

// Whether the path starts at a root: "/x", "C:\x", "C:/x" or "\\server\x".
const isAbsolute = (path: string): boolean => /^(\/|[A-Za-z]:[\\/]|\\\\)/.test(path);

const withoutTrailingSeparator = (folder: string): string =>
  folder.length > 1 ? folder.replace(/[\\/]+$/, "") : folder;

// The text stored for a chosen file. `mediaFolder` is null for the library on this computer.
export function storedPath(path: string, mediaFolder: string | null): string {
  if (!mediaFolder) return path;
  const folder = withoutTrailingSeparator(mediaFolder);
  for (const separator of ["/", "\\"]) {
    if (path.startsWith(folder + separator) && path.length > folder.length + 1) {
      return path.slice(folder.length + 1).replaceAll("\\", "/");
    }
  }
  return path;
}

// The file on this computer for a stored path. A relative path without a media folder stays
// as it is (and is found nowhere).
export function localPath(stored: string, mediaFolder: string | null): string {
  if (!mediaFolder || stored === "" || isAbsolute(stored)) return stored;
  const folder = withoutTrailingSeparator(mediaFolder);
  const separator = folder.includes("\\") && !folder.includes("/") ? "\\" : "/";
  return `${folder}${separator}${separator === "\\" ? stored.replaceAll("/", "\\") : stored}`;
}
