// Draws a Player: the <video> on its stage, a layer over the picture for what the page lays
// on it, the message when the video cannot be played, and the transport under the stage.
import {
  type CSSProperties,
  type ReactNode,
  useLayoutEffect,
  useRef,
  useState,
  useSyncExternalStore,
} from "react";
import { stopPlayer } from "./element";
import type { Player } from "./Player";
import { pictureRect, type Rect } from "./picture";
import { TransportBar } from "./TransportBar";
import type { ShortcutRow } from "./transportKeys";
import { UnplayableNotice } from "./UnplayableNotice";
import { useVideoFacts } from "./videoFacts";
import "./player.css";

export interface PlayerViewProps {
  player: Player;
  // The file the player's current source comes from, when known: its frame rate, and why
  // it cannot be played.
  path: string | null;
  // The stage's class, and the element's.
  className?: string;
  videoClassName?: string;
  videoStyle?: CSSProperties;
  testId?: string;
  preload?: "auto" | "metadata" | "none";
  // The transport under the stage: what its loop repeats, and the page's own shortcuts for
  // its panel. Without it the player has the web view's own controls.
  transport?: { loopTitle: string; pageShortcuts?: readonly ShortcutRow[] };
  // Laid over the picture (inside the bars of a frame of another shape), on top of it.
  overlay?: ReactNode;
}

export function PlayerView({
  player,
  path,
  className,
  videoClassName,
  videoStyle,
  testId,
  preload,
  transport,
  overlay,
}: PlayerViewProps) {
  const videoRef = useRef<HTMLVideoElement>(null);
  const freezeRef = useRef<HTMLCanvasElement>(null);
  const { unplayable } = useSyncExternalStore(player.subscribe, player.getSnapshot);
  const facts = useVideoFacts(path);

  // Attached before the page's own layout effects, so a page's controller finds the element;
  // when the player goes, it stops reading the stream.
  useLayoutEffect(() => {
    const video = videoRef.current;
    if (!video) return;
    const detach = player.attach(video, freezeRef.current);
    return () => {
      detach();
      stopPlayer(video);
    };
  }, [player]);
  useLayoutEffect(() => {
    player.setPath(path);
  });
  useLayoutEffect(() => {
    player.setFacts(path, facts);
  }, [player, path, facts]);

  return (
    <>
      <div className={className ? `tv-player-stage ${className}` : "tv-player-stage"}>
        {/* biome-ignore lint/a11y/useMediaCaption: the user's own match recordings have no captions */}
        <video
          ref={videoRef}
          className={videoClassName}
          style={videoStyle}
          data-testid={testId}
          // The transport is the player's one set of controls; a player without it has the
          // web view's own.
          controls={!transport}
          preload={preload}
        />
        {/* The last picture, held while the player switches between the video's copy and
            its original. */}
        <canvas ref={freezeRef} className="tv-player-freeze" />
        {overlay ? <PictureLayer videoRef={videoRef}>{overlay}</PictureLayer> : null}
        {unplayable && <UnplayableNotice state={unplayable} />}
      </div>
      {transport && (
        <TransportBar
          player={player}
          loopTitle={transport.loopTitle}
          pageShortcuts={transport.pageShortcuts}
        />
      )}
    </>
  );
}

// A layer over the picture's rectangle: the whole element until the frame's size is known.
function PictureLayer({
  videoRef,
  children,
}: {
  videoRef: React.RefObject<HTMLVideoElement | null>;
  children: ReactNode;
}) {
  const [rect, setRect] = useState<Rect | null>(null);
  useLayoutEffect(() => {
    const video = videoRef.current;
    if (!video) return;
    const measure = () => {
      const inner = pictureRect(
        { width: video.clientWidth, height: video.clientHeight },
        { width: video.videoWidth, height: video.videoHeight },
      );
      const next = {
        x: video.offsetLeft + inner.x,
        y: video.offsetTop + inner.y,
        width: inner.width,
        height: inner.height,
      };
      setRect((old) =>
        old &&
        old.x === next.x &&
        old.y === next.y &&
        old.width === next.width &&
        old.height === next.height
          ? old
          : next,
      );
    };
    measure();
    const events = ["loadedmetadata", "resize", "emptied"];
    for (const type of events) video.addEventListener(type, measure);
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(video);
    return () => {
      for (const type of events) video.removeEventListener(type, measure);
      observer?.disconnect();
    };
  }, [videoRef]);
  const style = rect
    ? { left: rect.x, top: rect.y, width: rect.width, height: rect.height }
    : undefined;
  return (
    <div className="tv-player-overlay" data-testid="player-overlay" style={style}>
      {children}
    </div>
  );
}
