// The names "Export clips…" gives the files of the clips: "NN Type mm-ss" with the first
// words of the note when there is one, made safe for the file systems of every platform, and
// never the name of a file that is already there.

// Characters no file name may hold on one platform or another, and control characters.
// biome-ignore lint/suspicious/noControlCharactersInRegex: control characters are what it finds
const UNSAFE = /[<>:"/\\|?*\u0000-\u001f\u007f]/g;
// Names Windows keeps for its devices, whatever follows a dot.
const RESERVED = /^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\..*)?$/i;
// Room left in a name of 255 bytes for " (NN)" and ".mp4".
const MAX_NAME_BYTES = 200;
const NOTE_WORDS = 6;
const NOTE_CHARS = 40;

const two = (n: number) => String(n).padStart(2, "0");

// "07 Attack 12-05": the clip's place in the shown list, its type, and its start as minutes
// and seconds.
export function clipFileBase(
  position: number,
  typeName: string,
  start: number,
  note: string | null,
): string {
  const seconds = Math.max(0, Math.floor(start));
  const parts = [
    two(position),
    typeName.trim(),
    `${two(Math.floor(seconds / 60))}-${two(seconds % 60)}`,
  ];
  const words = noteWords(note ?? "");
  if (words) parts.push(words);
  return parts.filter((part) => part !== "").join(" ");
}

// The note's first words, at most a few and cut at a word's end.
function noteWords(note: string): string {
  let out = "";
  for (const word of note.trim().split(/\s+/).slice(0, NOTE_WORDS)) {
    if (word === "") break;
    const next = out ? `${out} ${word}` : word;
    if ([...next].length > NOTE_CHARS) return out || [...word].slice(0, NOTE_CHARS).join("");
    out = next;
  }
  return out;
}

// `text` as a file name every platform accepts: unsafe characters become "-", runs of white
// space one space, no dot or space at the end, no device name of Windows, at most 200 bytes
// of UTF-8 (cut between characters); letters of any language are kept.
export function safeFileName(text: string): string {
  let name = text.replace(UNSAFE, "-").replace(/\s+/g, " ").trim();
  const encoder = new TextEncoder();
  if (encoder.encode(name).length > MAX_NAME_BYTES) {
    let cut = "";
    for (const char of name) {
      if (encoder.encode(cut + char).length > MAX_NAME_BYTES) break;
      cut += char;
    }
    name = cut;
  }
  name = name.replace(/[. ]+$/, "");
  if (name === "") return "clip";
  return RESERVED.test(name) ? `${name}_` : name;
}

// "base.mp4", else "base (2).mp4", "base (3).mp4"…: the first name not `taken`.
export async function freeFileName(
  base: string,
  taken: (name: string) => boolean | Promise<boolean>,
): Promise<string> {
  for (let n = 1; ; n++) {
    const name = n === 1 ? `${base}.mp4` : `${base} (${n}).mp4`;
    if (!(await taken(name))) return name;
  }
}

// `name` inside `folder`, with the separator the folder's path uses.
export function inFolder(folder: string, name: string): string {
  const separator = folder.includes("\\") && !folder.includes("/") ? "\\" : "/";
  const trimmed = folder.endsWith(separator) ? folder.slice(0, -1) : folder;
  return `${trimmed}${separator}${name}`;
}
