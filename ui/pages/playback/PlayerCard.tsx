// The page's one player, on black, and under it the now line while a clip is current.
import { useLayoutEffect, useSyncExternalStore } from "react";
import { clipTimeText } from "../../lib/timeText";
import { Card } from "../../widgets/Card";
import type { Player } from "../../widgets/player/Player";
import { PlayerView } from "../../widgets/player/PlayerView";
import type { PlaybackController } from "./model/playbackController";

// Follows the controller itself, so time reports redraw only the player card and the
// timeline, not the clip list.
export function PlayerCard({
  controller,
  player,
}: {
  controller: PlaybackController;
  player: Player;
}) {
  const { current, playerPath } = useSyncExternalStore(
    controller.subscribe,
    controller.getSnapshot,
  );

  // Attached before the page can take a click, so the first "Play" already finds the player.
  useLayoutEffect(() => {
    const video = player.video;
    if (!video) return;
    return controller.attach(video, (url, path) => player.open(url, path));
  }, [controller, player]);

  return (
    <Card className="pb-player-card">
      <PlayerView
        player={player}
        path={playerPath}
        videoClassName="pb-player"
        testId="player"
        transport={{ loopTitle: "Repeat the current clip" }}
        overlay={
          playerPath === null ? (
            <p className="pb-player-hint" data-testid="player-hint">
              Press ▶ Play on a clip, or Play All
            </p>
          ) : null
        }
      />
      {current && (
        <p className="pb-now-line" data-testid="now-line">
          🎬 Now: <strong>{current.video_name}</strong> / {current.type_name} /{" "}
          {clipTimeText(current.start)} - {clipTimeText(current.end)}
        </p>
      )}
    </Card>
  );
}
