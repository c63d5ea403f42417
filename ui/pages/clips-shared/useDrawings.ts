// The drawings of the page's clips, read with the page and again after each change; drawings
// that cannot be read leave the page without them.
import { useCallback, useEffect, useMemo, useState } from "react";
import {
  addDrawing,
  type ClipDrawings,
  deleteDrawing,
  NO_DRAWINGS,
  updateDrawing,
} from "../../data/drawings";
import { useOnlyLatestRequest } from "../../hooks/useOnlyLatestRequest";
import type { DrawingStore } from "../../widgets/drawing/DrawingLayer";
import { type CountedClip, drawingCount } from "../../widgets/drawing/drawingCount";
import type { PlayingClip } from "../../widgets/drawing/drawingPlayback";
import type { Drawing } from "../../widgets/drawing/shapes";

export const drawingStore: DrawingStore = { addDrawing, updateDrawing, deleteDrawing };

export interface PageDrawings {
  drawings: ClipDrawings;
  reload(): void;
  // How many drawings play with a clip (the marks on its card and bar).
  countOf(clip: CountedClip): number;
}

export function useDrawings(load: () => Promise<Map<string, Drawing[]>>): PageDrawings {
  const [drawings, setDrawings] = useState<ClipDrawings>(NO_DRAWINGS);
  const latest = useOnlyLatestRequest();
  const reload = useCallback(() => {
    const isLatest = latest();
    load()
      .then((map) => {
        if (isLatest()) setDrawings(map);
      })
      .catch((error) => console.error("Drawings load error:", error));
  }, [load, latest]);
  useEffect(() => reload(), [reload]);
  const countOf = useMemo(() => (clip: CountedClip) => drawingCount(drawings, clip), [drawings]);
  return { drawings, reload, countOf };
}

// The clip a drawing made at `time` belongs to: the clip that plays when the time lies inside
// it, else of the clips whose stretch holds the time the one that starts last.
export function clipCovering<C extends PlayingClip>(
  clips: readonly C[],
  time: number,
  playing: C | null,
): C | null {
  const inside = (clip: C) => time >= clip.start && time < clip.end;
  if (playing && inside(playing)) return playing;
  let best: C | null = null;
  for (const clip of clips) {
    if (inside(clip) && (!best || clip.start > best.start)) best = clip;
  }
  return best;
}
