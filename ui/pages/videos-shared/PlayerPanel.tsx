// The "Now Playing" panel above a video list. Its player takes the stream URL 100 ms after
// the panel exists, and stops reading the stream when the panel goes away.
import { useEffect, useLayoutEffect, useRef } from "react";
import { Card } from "../../widgets/Card";
import { stopPlayer } from "../../widgets/player/player";
import { TransportBar } from "../../widgets/player/TransportBar";
import { PlayerStage } from "../../widgets/player/UnplayableNotice";
import { useStallWatchdog } from "../../widgets/player/useStallWatchdog";
import { type Transport, useTransport } from "../../widgets/player/useTransport";
import { useTransportKeys } from "../../widgets/player/useTransportKeys";
import { useVideoFacts } from "../../widgets/player/videoFacts";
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
  const player = useRef<HTMLVideoElement>(null);
  const { url, serial } = playing;
  useStallWatchdog(player);
  const facts = useVideoFacts(playing.path);
  const transport = useTransport(player, {
    frameRate: facts?.frameRate ?? null,
    seek: (seconds) => {
      if (player.current) player.current.currentTime = seconds;
    },
  });
  // The loop repeats the whole video.
  useEffect(() => {
    if (player.current) player.current.loop = transport.loop;
  }, [transport.loop]);
  const transportRef = useRef<Transport | null>(transport);
  useLayoutEffect(() => {
    transportRef.current = transport;
  });
  useTransportKeys(transportRef);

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
      <PlayerStage videoRef={player} path={playing.path}>
        {/* biome-ignore lint/a11y/useMediaCaption: the user's own match recordings have no captions */}
        <video ref={player} className="tv-player-video" controls style={{ maxHeight }} />
      </PlayerStage>
      <TransportBar transport={transport} loopTitle="Repeat the video" />
    </Card>
  );
}
