// A video card's line on its fast-seek copy: how far it is made (with Cancel), why it could not
// be made (with Try again), that it was cancelled (with Prepare), or that it is ready. Nothing
// for a video that gets no copy.
import { useEffect } from "react";
import {
  seekCopies,
  seekCopyText,
  seekCopyUnderWay,
  useSeekCopy,
  wantsSeekCopy,
} from "../../widgets/player/seekCopies";
import { useVideoFacts } from "../../widgets/player/videoFacts";
import "./videos.css";

export function SeekCopyLine({ path }: { path: string }) {
  const facts = useVideoFacts(path);
  const wanted = wantsSeekCopy(facts);
  const copy = useSeekCopy(wanted ? path : null);
  // Asks how the copy stands, starting nothing: copies are made when a video is added or
  // first opened.
  useEffect(() => {
    if (wanted) void seekCopies.look(path);
  }, [wanted, path]);
  if (!wanted || !copy) return null;
  if (copy.state === "ready") {
    return (
      <div className="tv-copy-line" data-testid="seek-copy-line" data-state="ready">
        ⚡ Fast seeking ready
      </div>
    );
  }
  const text = seekCopyText(copy);
  if (!text) return null;
  const underWay = seekCopyUnderWay(copy);
  return (
    <div className="tv-copy-line" data-testid="seek-copy-line" data-state={copy.state}>
      <span className="tv-copy-text" title={copy.error ?? undefined}>
        {text}
      </span>
      <button
        type="button"
        className="tv-copy-action"
        onClick={() => (underWay ? seekCopies.cancel(path) : seekCopies.ask(path, true))}
      >
        {underWay ? "Cancel" : copy.state === "failed" ? "Try again" : "Prepare"}
      </button>
    </div>
  );
}

// Asks for the copy of a video that has just entered the library, when its picture is worth
// one.
export async function askSeekCopyOfNewVideo(
  path: string,
  factsOf: (path: string) => Promise<{ width: number | null; height: number | null }>,
): Promise<void> {
  try {
    if (wantsSeekCopy(await factsOf(path))) await seekCopies.ask(path);
  } catch (error) {
    console.error("Fast-seek copy request error:", error);
  }
}
