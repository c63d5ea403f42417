// The plain message over a player whose video cannot be played; every PlayerView shows it
// when its <video> gives up.
import { CANNOT_PLAY, type Unplayable } from "./unplayable";
import "./player.css";

export function UnplayableNotice({ state }: { state: Unplayable }) {
  return (
    <div className="tv-unplayable" role="alert" data-testid="unplayable">
      <p className="tv-unplayable-title">{CANNOT_PLAY}</p>
      {state.reason && <p className="tv-unplayable-reason">{state.reason}</p>}
    </div>
  );
}
