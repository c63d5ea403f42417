// The "Now Playing" panel above a video list. Its player takes the stream URL 100 ms after
// the panel exists, and stops reading the stream when the panel goes away.
import { useEffect } from "react";
import { Card } from "../../widgets/Card";
import { PlayerView } from "../../widgets/player/PlayerView";
import { usePlayer } from "../../widgets/player/usePlayer";
import { useTransportKeys } from "../../widgets/player/useTransportKeys";
import "./videos.css";

export interface PlayingVideo {
  id: string;
  name: string;
  url: string;
  // The file the URL serves.
  path: string;
  // Counts presses of "Play", so pressing it again on the same video starts it over.
  serial: number;
}

export interface PlayerPanelProps {
  playing: PlayingVideo;
  maxHeight: number;
  onClose: () => void;
}

export function PlayerPanel({ playing, maxHeight, onClose }: PlayerPanelProps) {
  const { url, path, serial } = playing;
  // Seeks only move the player; the loop repeats the whole video.
  const player = usePlayer();
  useTransportKeys(player);

  // A new URL or a new press of "Play" (not a new name) sets the source again.
  // biome-ignore lint/correctness/useExhaustiveDependencies: serial restarts the same URL
  useEffect(() => {
    const timer = window.setTimeout(() => {
      const video = player.video;
      if (!video) return;
      player.open(url, path);
      video.load();
      video.play().catch((error) => console.error("Video play() refused:", error));
    }, 100);
    return () => window.clearTimeout(timer);
  }, [player, url, path, serial]);

  return (
    <Card className="tv-player-panel" data-testid="player-panel">
      <div className="tv-player-head">
        <h3 className="tv-player-title">Now Playing: {playing.name}</h3>
        <button type="button" className="tv-player-close" onClick={onClose}>
          Close
        </button>
      </div>
      <PlayerView
        player={player}
        path={playing.path}
        videoClassName="tv-player-video"
        videoStyle={{ maxHeight }}
        transport={{ loopTitle: "Repeat the video" }}
      />
    </Card>
  );
}
