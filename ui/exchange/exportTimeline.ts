// The shown clips as an exchange timeline: clip type → code (with a row giving its colour and
// place), note → free text, labels as they are.
import type { ExchangeInstance, ExchangeLabel, ExchangeRow, ExchangeTimeline } from "./timeline";

export interface ExportedClip {
  video_id: string;
  clip_type_id: number;
  type_name: string;
  start: number;
  end: number;
  note: string | null;
  labels?: readonly ExchangeLabel[];
}

// `types` in clip type order; `colorOf` the colour a type is shown in.
export function timelineOf(
  clips: readonly ExportedClip[],
  types: readonly { id: number; name: string }[],
  colorOf: (clipTypeId: number) => string | undefined,
): ExchangeTimeline {
  const instances: ExchangeInstance[] = clips.map((clip) => ({
    code: clip.type_name,
    start: clip.start,
    end: clip.end,
    note: clip.note ?? "",
    labels: [...(clip.labels ?? [])],
  }));
  const used = new Set(clips.map((clip) => clip.clip_type_id));
  const rows: ExchangeRow[] = [];
  types.forEach((type, position) => {
    if (!used.has(type.id)) return;
    rows.push({ code: type.name, sortOrder: position + 1, color: colorOf(type.id) ?? null });
  });
  return { instances, rows };
}

// The clips grouped by video, each group in the list's order; videos in order of first clip.
export function byVideo<T extends { video_id: string }>(clips: readonly T[]): T[][] {
  const groups = new Map<string, T[]>();
  for (const clip of clips) {
    const group = groups.get(clip.video_id);
    if (group) group.push(clip);
    else groups.set(clip.video_id, [clip]);
  }
  return [...groups.values()];
}

// A file name from a video's name: characters file systems refuse (path separators, the
// characters Windows reserves, control characters) become "_".
export function fileNameFor(name: string, extension: string): string {
  const safe = Array.from(name, (char) =>
    char.charCodeAt(0) < 0x20 || '\\/:*?"<>|'.includes(char) ? "_" : char,
  ).join("");
  return `${safe.trim() || "timeline"}.${extension}`;
}
