// The page's one player, on black, and under it the now line while a clip is current.
import { useCallback, useLayoutEffect, useMemo, useSyncExternalStore } from "react";
import type { ProjectClip } from "../../data/clips";
import { clipTimeText } from "../../lib/timeText";
import { Card } from "../../widgets/Card";
import { messageBox } from "../../widgets/dialogs";
import { DrawingLayer } from "../../widgets/drawing/DrawingLayer";
import type { Player } from "../../widgets/player/Player";
import { PlayerView } from "../../widgets/player/PlayerView";
import { frameSaver } from "../clips-shared/frameSaver";
import { clipCovering, drawingStore, type PageDrawings } from "../clips-shared/useDrawings";
import type { PlaybackController } from "./model/playbackController";

// Follows the controller itself, so time reports redraw only the player card and the
// timeline, not the clip list.
export function PlayerCard({
  controller,
  player,
  clips,
  drawings,
}: {
  controller: PlaybackController;
  player: Player;
  // Every clip of the project, for the clip a drawing belongs to.
  clips: readonly ProjectClip[];
  drawings: PageDrawings;
}) {
  const { current, playerPath, playerVideoId } = useSyncExternalStore(
    controller.subscribe,
    controller.getSnapshot,
  );
  const clipAt = useCallback(
    (time: number) =>
      clipCovering(
        clips.filter((clip) => clip.video_id === playerVideoId),
        time,
        current,
      ),
    [clips, playerVideoId, current],
  );

  const saveFrameOf = useMemo(() => frameSaver(player), [player]);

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
          ) : (
            <DrawingLayer
              player={player}
              playing={current}
              drawings={drawings.drawings}
              clipAt={clipAt}
              store={drawingStore}
              onChanged={drawings.reload}
              notify={messageBox}
              onSaveFrame={saveFrameOf}
            />
          )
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
