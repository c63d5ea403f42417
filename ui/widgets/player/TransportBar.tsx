// The transport under a player: jumps, frame steps, play/pause, the time to the frame, the
// speed, the loop and the "Keyboard shortcuts" panel.
import { useSyncExternalStore } from "react";
import { DRAWING_SHORTCUTS } from "../drawing/drawingKeys";
import { Modal } from "../Modal";
import { frameTimeText, SPEEDS, speedText } from "./frames";
import { type Player, type PlayerSnapshot, transportActs } from "./Player";
import { seekCopyText, seekCopyUnderWay } from "./seekCopies";
import { type ShortcutRow, TRANSPORT_SHORTCUTS, type TransportAction } from "./transportKeys";
import "./transport.css";

export interface TransportBarProps {
  player: Player;
  // What the loop repeats on this page, for its tooltip.
  loopTitle: string;
  // The page's own shortcuts, listed before the transport's in the panel.
  pageShortcuts?: readonly ShortcutRow[];
}

export function TransportBar({ player, loopTitle, pageShortcuts = [] }: TransportBarProps) {
  const snapshot = useSyncExternalStore(player.subscribe, player.getSnapshot);
  const { speed, frameRate, loop, shortcutsOpen } = snapshot;
  const clock = useSyncExternalStore(player.clock.subscribe, player.clock.get);
  // Nothing to play: the controls cannot act (their keys neither); the panel still opens.
  const disabled = !transportActs(snapshot);

  const button = (action: TransportAction, label: string, title: string) => (
    <button
      type="button"
      className="tv-transport-button"
      title={title}
      aria-label={title}
      data-testid={`transport-${action}`}
      disabled={disabled}
      onClick={() => player.run(action)}
    >
      {label}
    </button>
  );

  return (
    <div className="tv-transport" data-testid="transport">
      {button("step-back", "−5s", "5 s back (←)")}
      {button("step-back-1", "−1s", "1 s back (Shift+←)")}
      {button("frame-back", "◀|", "One frame back (,)")}
      <button
        type="button"
        className="tv-transport-button tv-transport-play"
        title="Play / pause (Space)"
        aria-label={clock.paused ? "Play" : "Pause"}
        data-testid="transport-toggle-play"
        disabled={disabled}
        onClick={() => player.run("toggle-play")}
      >
        {clock.paused ? "▶" : "❚❚"}
      </button>
      {button("frame-forward", "|▶", "One frame forward (.)")}
      {button("step-forward-1", "+1s", "1 s forward (Shift+→)")}
      {button("step-forward", "+5s", "5 s forward (→)")}
      <span className="tv-transport-time" data-testid="transport-time">
        {frameTimeText(clock.time, frameRate)}
        {/* While a drawing holds the picture, its countdown stands in for the total. */}
        {clock.hold !== null ? (
          <span className="tv-transport-hold" data-testid="transport-hold">
            {" "}
            ✎ hold {clock.hold.toFixed(1)} s
          </span>
        ) : (
          <span className="tv-transport-total"> / {frameTimeText(clock.duration, frameRate)}</span>
        )}
      </span>
      <span className="tv-transport-spacer" />
      <label className="tv-transport-speed" title="Speed (J slower, L faster)">
        <span className="tv-transport-speed-label">Speed</span>
        <select
          className="tv-transport-select"
          data-testid="transport-speed"
          disabled={disabled}
          value={String(speed)}
          onChange={(event) => player.setSpeed(Number(event.target.value))}
        >
          {SPEEDS.map((s) => (
            <option key={s} value={String(s)}>
              {speedText(s)}
            </option>
          ))}
        </select>
      </label>
      <button
        type="button"
        className={`tv-transport-button tv-transport-loop${loop ? " is-on" : ""}`}
        title={`${loopTitle} (R)`}
        aria-pressed={loop}
        data-testid="transport-loop"
        disabled={disabled}
        onClick={() => player.setLoop(!loop)}
      >
        ⟲ Loop
      </button>
      <SeekCopyControls player={player} snapshot={snapshot} />
      <button
        type="button"
        className="tv-transport-button"
        title="Keyboard shortcuts (?)"
        aria-label="Keyboard shortcuts"
        data-testid="transport-shortcuts"
        onClick={() => player.setShortcutsOpen(true)}
      >
        ?
      </button>
      <Modal
        isOpen={shortcutsOpen}
        onClose={() => player.setShortcutsOpen(false)}
        title="Keyboard shortcuts"
      >
        <table className="tv-shortcuts" data-testid="shortcuts-panel">
          <tbody>
            {[...pageShortcuts, ...TRANSPORT_SHORTCUTS, ...DRAWING_SHORTCUTS].map((row) => (
              <tr key={row.keys}>
                <th scope="row">
                  <kbd>{row.keys}</kbd>
                </th>
                <td>{row.does}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <p className="tv-shortcuts-note">Keys do nothing while you type in a text field.</p>
      </Modal>
    </div>
  );
}

// The video's fast-seek copy: while it is made, how far (and a way to stop it); once it is
// there, the switch to the original's full picture; after a failure or a cancel, why, and a
// way to ask again.
function SeekCopyControls({ player, snapshot }: { player: Player; snapshot: PlayerSnapshot }) {
  const { seekCopy, preferOriginal } = snapshot;
  if (!seekCopy) return null;
  if (seekCopy.state === "ready") {
    return (
      <button
        type="button"
        className={`tv-transport-button tv-transport-original${preferOriginal ? " is-on" : ""}`}
        title="Show the original's full picture (the fast-seek copy is smaller)"
        aria-pressed={preferOriginal}
        data-testid="transport-original"
        disabled={!transportActs(snapshot)}
        onClick={() => player.setPreferOriginal(!preferOriginal)}
      >
        Original
      </button>
    );
  }
  const text = seekCopyText(seekCopy);
  if (!text) return null;
  const underWay = seekCopyUnderWay(seekCopy);
  return (
    <span className="tv-transport-copy">
      <span
        className="tv-transport-copy-text"
        data-testid="seek-copy-status"
        title={seekCopy.error ?? undefined}
      >
        {text}
      </span>
      <button
        type="button"
        className="tv-transport-button"
        title={underWay ? "Stop preparing fast seeking" : "Prepare fast seeking again"}
        data-testid={underWay ? "seek-copy-cancel" : "seek-copy-again"}
        onClick={() => (underWay ? player.cancelSeekCopy() : player.askSeekCopyAgain())}
      >
        {underWay ? "Cancel" : "Try again"}
      </button>
    </span>
  );
}
