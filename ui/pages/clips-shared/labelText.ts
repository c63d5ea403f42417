// How a clip's labels read as text: on the cards, and after the note in an export's
// subtitles ("Counter · Goal · Left · 7").
import type { ClipLabels, Label } from "../../data/labels";

export const LABEL_SEPARATOR = " · ";

// The clip's labels in label order (group order, then the group's order); ids of labels that
// are gone are passed over.
export function labelsOfClip(
  clipId: string,
  labelsOf: ClipLabels,
  labels: readonly Label[],
): Label[] {
  const carried = labelsOf.get(clipId);
  if (!carried || carried.length === 0) return [];
  return labels.filter((label) => carried.includes(label.id));
}

// The subtitle of a clip: its note, then its labels, joined by " · "; the labels alone when
// there is no note, the note alone when there are no labels. The note is trimmed as the
// subtitle file trims it, so a blank note adds no separator.
export function subtitleText(note: string | null, labelNames: readonly string[]): string {
  const parts = [(note ?? "").trim(), ...labelNames].filter((part) => part !== "");
  return parts.join(LABEL_SEPARATOR);
}

// The clips with each labelled clip's note turned into its subtitle (note, then labels), for
// an export with subtitles; clips without labels stay as they are.
export function withLabelNotes<C extends { id: string; note: string | null }>(
  clips: readonly C[],
  labelList: (clipId: string) => readonly Label[],
): C[] {
  return clips.map((clip) => {
    const names = labelList(clip.id).map((label) => label.name);
    return names.length === 0 ? clip : { ...clip, note: subtitleText(clip.note, names) };
  });
}
