// The player with its own controls, the line of keyboard hints and the tagging bar.
import { type ReactNode, type RefObject, useLayoutEffect, useMemo } from "react";
import type { ClipType } from "../../data/clipTypes";
import { durationOf, stopPlayer } from "../../widgets/player/player";
import { TransportBar } from "../../widgets/player/TransportBar";
import type { ShortcutRow } from "../../widgets/player/transportKeys";
import { PlayerStage } from "../../widgets/player/UnplayableNotice";
import { useStallWatchdog } from "../../widgets/player/useStallWatchdog";
import type { Transport } from "../../widgets/player/useTransport";
import { TaggingBar } from "./TaggingBar";
import type { Tagging } from "./useTagging";

export const HINT_LINE = "⌨️ S: START | E: END | ⌘S: Save | Space: Play/Pause | ← →: -/+5s ";

// The page's own keys, listed first in the "Keyboard shortcuts" panel.
const TAGGING_SHORTCUTS: readonly ShortcutRow[] = [
  { keys: "S", does: "Set the START mark" },
  { keys: "E", does: "Set the END mark" },
  { keys: "Ctrl + S", does: "Save the clip" },
  { keys: "Esc", does: "Leave a field / cancel an edit" },
];

interface PlayerAreaProps {
  videoRef: RefObject<HTMLVideoElement | null>;
  streamUrl: string;
  videoPath: string | null;
  transport: Transport;
  clipTypes: readonly ClipType[];
  tagging: Tagging;
  onDuration: (seconds: number) => void;
  onTimeUpdate: () => void;
  onEnded: () => void;
  // The clip types' and labels' own keys, listed after the tagging keys in the panel.
  keyShortcuts: readonly ShortcutRow[];
  // Shown under the tagging bar.
  children?: ReactNode;
}

export function PlayerArea({
  videoRef,
  streamUrl,
  videoPath,
  transport,
  clipTypes,
  tagging,
  onDuration,
  onTimeUpdate,
  onEnded,
  keyShortcuts,
  children,
}: PlayerAreaProps) {
  useStallWatchdog(videoRef);
  // The stream URL becomes the player's source; leaving the page ends the player's reading
  // of the stream.
  useLayoutEffect(() => {
    const video = videoRef.current;
    if (!video) return;
    video.src = streamUrl;
    return () => stopPlayer(video);
  }, [videoRef, streamUrl]);
  const reportDuration = () => onDuration(durationOf(videoRef.current));
  const shortcuts = useMemo(() => [...TAGGING_SHORTCUTS, ...keyShortcuts], [keyShortcuts]);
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
      <TransportBar
        transport={transport}
        loopTitle="Repeat between the START and END marks"
        pageShortcuts={shortcuts}
      />
      <div className="an-hint" data-testid="hint-line">
        {HINT_LINE}
      </div>
      <TaggingBar clipTypes={clipTypes} tagging={tagging} />
      {children}
    </section>
  );
}
