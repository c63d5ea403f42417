// The "Now Playing" panel above a video list. Its player takes the stream URL 100 ms after
// the panel exists, and stops reading the stream when the panel goes away.
import { useEffect, useRef } from "react";
import { Card } from "../../widgets/Card";
import { stopPlayer } from "../../widgets/player/player";
import { useStallWatchdog } from "../../widgets/player/useStallWatchdog";
import "./videos.css";

export interface PlayingVideo {
  id: string;
  name: string;
  url: string;
  // Counts presses of "Play", so pressing it again on the same video starts it over.
  serial: number;
}

export interface PlayerPanelProps {
  playing: PlayingVideo;
  maxHeight: number;
  onClose: () => void;
}

export function PlayerPanel({ playing, maxHeight, onClose }: PlayerPanelProps) {
  const player = useRef<HTMLVideoElement>(null);
  const { url, serial } = playing;
  useStallWatchdog(player);

  useEffect(() => {
    const video = player.current;
    return () => {
      if (video) stopPlayer(video);
    };
  }, []);

  // A new URL or a new press of "Play" (not a new name) sets the source again.
  // biome-ignore lint/correctness/useExhaustiveDependencies: serial restarts the same URL
  useEffect(() => {
    const timer = window.setTimeout(() => {
      const video = player.current;
      if (!video) return;
      video.src = url;
      video.load();
      video.play().catch((error) => console.error("Video play() refused:", error));
    }, 100);
    return () => window.clearTimeout(timer);
  }, [url, serial]);

  return (
    <Card className="tv-player-panel" data-testid="player-panel">
      <div className="tv-player-head">
        <h3 className="tv-player-title">Now Playing: {playing.name}</h3>
        <button type="button" className="tv-player-close" onClick={onClose}>
          Close
        </button>
      </div>
      {/* biome-ignore lint/a11y/useMediaCaption: the user's own match recordings have no captions */}
      <video ref={player} className="tv-player-video" controls style={{ maxHeight }} />
    </Card>
  );
}
