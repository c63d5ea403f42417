// What a video file holds, as the core reads it with ffprobe; asked once per path while the
// page lives (the core keeps its answers per file version as well).
import { useEffect, useState } from "react";
import { getVideoFacts, type VideoFacts } from "../../native/commands";

export type { VideoFacts };

// The core's answer for a file that is not a video it can read.
export const NOT_A_VIDEO = "This file is not a video that can be read.";

const asked = new Map<string, Promise<VideoFacts>>();

export function videoFactsOf(path: string): Promise<VideoFacts> {
  let facts = asked.get(path);
  if (!facts) {
    facts = getVideoFacts(path);
    asked.set(path, facts);
    // A failure is asked again next time: the file may be there by then.
    facts.catch(() => asked.delete(path));
  }
  return facts;
}

// Forgets what was asked (a file may have been replaced).
export function forgetVideoFacts(): void {
  asked.clear();
}

// The facts of `path`, or null while they are asked for and when they cannot be read.
export function useVideoFacts(path: string | null | undefined): VideoFacts | null {
  const [facts, setFacts] = useState<{ path: string; facts: VideoFacts } | null>(null);
  useEffect(() => {
    if (!path) return;
    let alive = true;
    videoFactsOf(path).then(
      (value) => alive && setFacts({ path, facts: value }),
      () => alive && setFacts(null),
    );
    return () => {
      alive = false;
    };
  }, [path]);
  return facts && facts.path === path ? facts.facts : null;
}

// "1920×1080", or "" when the size is not known.
export function resolutionText(facts: Pick<VideoFacts, "width" | "height"> | null): string {
  return facts?.width && facts.height ? `${facts.width}×${facts.height}` : "";
}
