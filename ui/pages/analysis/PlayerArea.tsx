// The player with its own controls, the line of keyboard hints and the tagging bar.
import { type ReactNode, type RefObject, useEffect } from "react";
import type { ClipType } from "../../data/clipTypes";
import { durationOf, stopPlayer } from "../../widgets/player/player";
import { PlayerStage } from "../../widgets/player/UnplayableNotice";
import { useStallWatchdog } from "../../widgets/player/useStallWatchdog";
import { TaggingBar } from "./TaggingBar";
import type { Tagging } from "./useTagging";

export const HINT_LINE = "⌨️ S: START | E: END | ⌘S: Save | Space: Play/Pause | ← →: -/+5s ";

interface PlayerAreaProps {
  videoRef: RefObject<HTMLVideoElement | null>;
  streamUrl: string;
  videoPath: string | null;
  clipTypes: readonly ClipType[];
  tagging: Tagging;
  onDuration: (seconds: number) => void;
  onTimeUpdate: () => void;
  onEnded: () => void;
  // Shown under the tagging bar.
  children?: ReactNode;
}

export function PlayerArea({
  videoRef,
  streamUrl,
  videoPath,
  clipTypes,
  tagging,
  onDuration,
  onTimeUpdate,
  onEnded,
  children,
}: PlayerAreaProps) {
  useStallWatchdog(videoRef);
  // The stream URL becomes the player's source; leaving the page ends the player's reading
  // of the stream.
  useEffect(() => {
    const video = videoRef.current;
    if (!video) return;
    video.src = streamUrl;
    return () => stopPlayer(video);
  }, [videoRef, streamUrl]);
  const reportDuration = () => onDuration(durationOf(videoRef.current));
  return (
    <section className="an-player-area">
      <PlayerStage videoRef={videoRef} path={videoPath} className="an-player-box">
        {/* biome-ignore lint/a11y/useMediaCaption: the user's own match recordings have no captions */}
        <video
          ref={videoRef}
          className="an-player"
          data-testid="player"
          controls
          preload="auto"
          onLoadedMetadata={reportDuration}
          onDurationChange={reportDuration}
          onTimeUpdate={onTimeUpdate}
          onEnded={onEnded}
        />
      </PlayerStage>
      <div className="an-hint" data-testid="hint-line">
        {HINT_LINE}
      </div>
      <TaggingBar clipTypes={clipTypes} tagging={tagging} />
      {children}
    </section>
  );
}
