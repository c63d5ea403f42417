import { memo } from "react";
import type { TimelineSettings } from "./settings";

interface HeaderStartProps {
  settings: TimelineSettings;
  shownClipCount: number;
  nowPlayingLabel: string | null;
  nowPlayingVideo: string | null;
  onPlayAll: () => void;
}

function PlayIcon() {
  return (
    <svg viewBox="0 0 10 10" aria-hidden="true">
      <path d="M1 0.5 9.5 5 1 9.5z" />
    </svg>
  );
}

// Left end of the header: caption, play-all button, now-playing block.
export const HeaderStart = memo(function HeaderStart({
  settings,
  shownClipCount,
  nowPlayingLabel,
  nowPlayingVideo,
  onPlayAll,
}: HeaderStartProps) {
  return (
    <>
      <span className="tl-caption">Timeline</span>
      {shownClipCount > 0 && (
        <button
          type="button"
          className="tl-button tl-play-all"
          data-testid="timeline-play-all"
          title={settings.playAllTooltip ?? undefined}
          onClick={onPlayAll}
        >
          {settings.playAllIcon && <PlayIcon />}
          {settings.playAllText(shownClipCount)}
        </button>
      )}
      {nowPlayingLabel ? (
        <span className="tl-now-playing" data-testid="timeline-now-playing">
          🎬 Now Playing: <strong>{nowPlayingLabel}</strong>
          {nowPlayingVideo ? (
            <span className="tl-now-video" data-testid="timeline-now-video">
              {` · ${nowPlayingVideo}`}
            </span>
          ) : null}
        </span>
      ) : null}
    </>
  );
});

interface ZoomControlsProps {
  text: string;
  onZoomOut: () => void;
  onZoomIn: () => void;
}

// Right end of the header: zoom text, zoom out, zoom in.
export const ZoomControls = memo(function ZoomControls({
  text,
  onZoomOut,
  onZoomIn,
}: ZoomControlsProps) {
  return (
    <>
      <span className="tl-zoom-text" data-testid="timeline-zoom-text">
        {text}
      </span>
      <button
        type="button"
        className="tl-button tl-zoom-button"
        data-testid="timeline-zoom-out"
        title="Zoom out"
        onClick={onZoomOut}
      >
        −
      </button>
      <button
        type="button"
        className="tl-button tl-zoom-button"
        data-testid="timeline-zoom-in"
        title="Zoom in"
        onClick={onZoomIn}
      >
        +
      </button>
    </>
  );
});
