// The plain message over a player whose video cannot be played. Every player of the
// application sits in a PlayerStage, which shows it when its <video> gives up.
import {
  type ReactNode,
  type RefObject,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
} from "react";
import { CANNOT_PLAY, type Unplayable, watchUnplayable } from "./unplayable";
import "./player.css";

export function UnplayableNotice({ state }: { state: Unplayable }) {
  return (
    <div className="tv-unplayable" role="alert" data-testid="unplayable">
      <p className="tv-unplayable-title">{CANNOT_PLAY}</p>
      {state.reason && <p className="tv-unplayable-reason">{state.reason}</p>}
    </div>
  );
}

export interface PlayerStageProps {
  videoRef: RefObject<HTMLVideoElement | null>;
  // The file the player's current source comes from, when known.
  path: string | null;
  className?: string;
  children: ReactNode;
}

// Holds the <video> (the children) and lays the notice over it when it cannot play.
export function PlayerStage({ videoRef, path, className, children }: PlayerStageProps) {
  const [unplayable, setUnplayable] = useState<Unplayable | null>(null);
  const pathRef = useRef(path);
  useLayoutEffect(() => {
    pathRef.current = path;
  });
  useEffect(() => {
    const video = videoRef.current;
    if (!video) return;
    return watchUnplayable(video, () => pathRef.current, setUnplayable);
  }, [videoRef]);
  return (
    <div className={className ? `tv-player-stage ${className}` : "tv-player-stage"}>
      {children}
      {unplayable && <UnplayableNotice state={unplayable} />}
    </div>
  );
}
