// Files the application was asked to open (named on its command line, or handed over by a
// later start while it runs). The video library offers them one at a time through its
// "Add New Video" dialog; nothing is added before the user presses "Add".
import { fileName } from "../../lib/fileName";

// The name the dialog proposes for an offered file: its file name without the extension.
export function proposedName(path: string): string {
  const name = fileName(path);
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

// Why an offered file cannot be added, or null when it can: the add dialog's file chooser
// offers only existing files with one of `extensions`, and offered files are held to the same.
export function offeredFileProblem(
  path: string,
  exists: boolean,
  extensions: readonly string[],
): string | null {
  const name = fileName(path);
  const dot = name.lastIndexOf(".");
  const extension = dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
  if (!extensions.includes(extension)) {
    const listed = extensions.map((e) => e.toUpperCase());
    return `Cannot add "${name}": only ${listed.slice(0, -1).join(", ")} and ${listed.at(-1)} videos can be added.`;
  }
  if (!exists) return `Cannot add "${name}": the file was not found.`;
  return null;
}

// Appends newly taken paths behind the waiting ones, each path once.
export function joinWaiting(waiting: readonly string[], taken: unknown): string[] {
  const next = [...waiting];
  if (!Array.isArray(taken)) return next;
  for (const path of taken) {
    if (typeof path === "string" && path !== "" && !next.includes(path)) next.push(path);
  }
  return next;
}
