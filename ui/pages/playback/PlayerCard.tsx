// The page's one player, on black, and under it the now line while a clip is current.
import { useLayoutEffect, useSyncExternalStore } from "react";
import { clipTimeText } from "../../lib/timeText";
import { Card } from "../../widgets/Card";
import { stopPlayer } from "../../widgets/player/player";
import { TransportBar } from "../../widgets/player/TransportBar";
import { PlayerStage } from "../../widgets/player/UnplayableNotice";
import { useStallWatchdog } from "../../widgets/player/useStallWatchdog";
import type { Transport } from "../../widgets/player/useTransport";
import type { PlaybackController } from "./model/playbackController";

// Follows the controller itself, so time reports redraw only the player card and the
// timeline, not the clip list.
export function PlayerCard({
  controller,
  transport,
}: {
  controller: PlaybackController;
  transport: Transport;
}) {
  const { current, playerPath } = useSyncExternalStore(
    controller.subscribe,
    controller.getSnapshot,
  );
  const player = transport.videoRef;
  useStallWatchdog(player);

  // Attached before the page can take a click, so the first "Play" already finds the player.
  useLayoutEffect(() => {
    const video = player.current;
    if (!video) return;
    const detach = controller.attach(video);
    return () => {
      detach();
      // Stops reading the stream when the page goes away.
      stopPlayer(video);
    };
  }, [controller, player]);

  return (
    <Card className="pb-player-card">
      <PlayerStage videoRef={player} path={playerPath}>
        {/* biome-ignore lint/a11y/useMediaCaption: the user's own match recordings have no captions */}
        <video
          ref={player}
          className="pb-player"
          data-testid="player"
          // nothing to control before a clip's video is in it
          controls={playerPath !== null}
        />
        {playerPath === null && (
          <p className="pb-player-hint" data-testid="player-hint">
            Press ▶ Play on a clip, or Play All
          </p>
        )}
      </PlayerStage>
      <TransportBar transport={transport} loopTitle="Repeat the current clip" />
      {current && (
        <p className="pb-now-line" data-testid="now-line">
          🎬 Now: <strong>{current.video_name}</strong> / {current.type_name} /{" "}
          {clipTimeText(current.start)} - {clipTimeText(current.end)}
        </p>
      )}
    </Card>
  );
}
