// A video card's picture (a frame a tenth into the video) with its length and size; a plain
// placeholder while it is made and for a file that is missing or holds no picture.
import type { ReactNode } from "react";
import { lengthText } from "../../lib/timeText";
import { FilmIcon } from "../../widgets/icons";
import { resolutionText, useVideoFacts } from "../../widgets/player/videoFacts";
import { usePoster } from "./posters";
import "./videos.css";

const PLACEHOLDER_TEXT = {
  loading: "",
  missing: "File not found",
  failed: "No preview",
} as const;

// A team library's video whose file this computer does not reach.
export const NOT_HERE_TEXT = "Not on this computer";

export function VideoPoster({
  path,
  shared = false,
  whenMissing,
}: {
  path: string;
  // A team library's video: a missing file is one not on this computer.
  shared?: boolean;
  // Shown under the missing file's text (a way to point the video at its file).
  whenMissing?: ReactNode;
}) {
  const poster = usePoster(path);
  const facts = useVideoFacts(poster.state === "missing" ? null : path);
  const length = lengthText(facts?.duration);
  const size = resolutionText(facts);
  return (
    <div className="tv-poster" data-testid="video-poster" data-state={poster.state}>
      {poster.state === "ready" ? (
        <img className="tv-poster-image" src={poster.url} alt="" loading="lazy" />
      ) : (
        <div className="tv-poster-placeholder">
          <FilmIcon size={28} />
          {poster.state === "missing" && shared ? (
            <span>{NOT_HERE_TEXT}</span>
          ) : (
            PLACEHOLDER_TEXT[poster.state] && <span>{PLACEHOLDER_TEXT[poster.state]}</span>
          )}
          {poster.state === "missing" && whenMissing}
        </div>
      )}
      {(length || size) && (
        <div className="tv-poster-facts" data-testid="video-facts">
          {[length, size].filter(Boolean).join(" · ")}
        </div>
      )}
    </div>
  );
}
