// The player with its transport, the line of keyboard hints and the tagging bar.
import { type ReactNode, useLayoutEffect, useMemo } from "react";
import type { ClipType } from "../../data/clipTypes";
import { commandKeyText, isMacPlatform, pagePlatform } from "../../lib/hotkeys";
import type { Player } from "../../widgets/player/Player";
import { PlayerView } from "../../widgets/player/PlayerView";
import type { ShortcutRow } from "../../widgets/player/transportKeys";
import type { AnalysisController } from "./analysisController";
import { TaggingBar } from "./TaggingBar";
import type { Tagging } from "./useTagging";

// The line of keyboard hints under the player, with the save key of the platform.
export const hintLine = (mac: boolean): string =>
  `⌨️ S: START | E: END | ${commandKeyText("S", mac)}: Save | Space: Play/Pause | ← →: -/+5s `;

const MAC = isMacPlatform(pagePlatform());

// The page's own keys, listed first in the "Keyboard shortcuts" panel.
const TAGGING_SHORTCUTS: readonly ShortcutRow[] = [
  { keys: "S", does: "Set the START mark" },
  { keys: "E", does: "Set the END mark" },
  { keys: MAC ? "⌘ + S" : "Ctrl + S", does: "Save the clip" },
  { keys: "Esc", does: "Leave a field / cancel an edit" },
];

interface PlayerAreaProps {
  player: Player;
  controller: AnalysisController;
  streamUrl: string;
  videoPath: string | null;
  clipTypes: readonly ClipType[];
  tagging: Tagging;
  // The clip types' and labels' own keys, listed after the tagging keys in the panel.
  keyShortcuts: readonly ShortcutRow[];
  // Shown under the tagging bar.
  children?: ReactNode;
  // Laid over the picture (the drawing layer).
  overlay?: ReactNode;
}

export function PlayerArea({
  player,
  controller,
  streamUrl,
  videoPath,
  clipTypes,
  tagging,
  keyShortcuts,
  children,
  overlay,
}: PlayerAreaProps) {
  // The controller follows the player from the moment it exists; the stream URL becomes its
  // source. (The player stops reading the stream when the page goes away.)
  useLayoutEffect(() => {
    const video = player.video;
    if (!video) return;
    return controller.attach(video, (watch) => player.onFrame(watch));
  }, [player, controller]);
  useLayoutEffect(() => {
    player.open(streamUrl, videoPath);
  }, [player, streamUrl, videoPath]);
  const shortcuts = useMemo(() => [...TAGGING_SHORTCUTS, ...keyShortcuts], [keyShortcuts]);
  return (
    <section className="an-player-area">
      <PlayerView
        player={player}
        path={videoPath}
        className="an-player-box"
        videoClassName="an-player"
        testId="player"
        preload="auto"
        transport={{
          loopTitle: "Repeat between the START and END marks",
          pageShortcuts: shortcuts,
        }}
        overlay={overlay}
      />
      <div className="an-hint" data-testid="hint-line">
        {hintLine(MAC)}
      </div>
      <TaggingBar clipTypes={clipTypes} tagging={tagging} />
      {children}
    </section>
  );
}
