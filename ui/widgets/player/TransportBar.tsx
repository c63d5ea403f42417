// The transport under a player: jumps, frame steps, play/pause, the time to the frame, the
// speed, the loop and the "Keyboard shortcuts" panel.
import { useEffect, useState } from "react";
import { Modal } from "../Modal";
import { frameTimeText, SPEEDS, speedText } from "./frames";
import { applySpeed } from "./transport";
import { type ShortcutRow, TRANSPORT_SHORTCUTS, type TransportAction } from "./transportKeys";
import type { Transport } from "./useTransport";
import "./transport.css";

export interface TransportBarProps {
  transport: Transport;
  // What the loop repeats on this page, for its tooltip.
  loopTitle: string;
  // The page's own shortcuts, listed before the transport's in the panel.
  pageShortcuts?: readonly ShortcutRow[];
}

interface Clock {
  time: number;
  duration: number;
  paused: boolean;
}

// Follows the player's time: on every frame while it plays, on each seek while it does not.
function useClock(transport: Transport): Clock {
  const { videoRef } = transport;
  const [clock, setClock] = useState<Clock>({ time: 0, duration: 0, paused: true });
  useEffect(() => {
    const video = videoRef.current;
    if (!video) return;
    let frame = 0;
    const read = () => {
      const duration = Number.isFinite(video.duration) ? video.duration : 0;
      setClock((old) =>
        old.time === video.currentTime && old.duration === duration && old.paused === video.paused
          ? old
          : { time: video.currentTime, duration, paused: video.paused },
      );
    };
    const tick = () => {
      read();
      frame = video.paused ? 0 : requestAnimationFrame(tick);
    };
    const onPlay = () => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(tick);
    };
    const events = ["timeupdate", "seeked", "seeking", "pause", "durationchange", "emptied"];
    for (const type of events) video.addEventListener(type, read);
    video.addEventListener("play", onPlay);
    read();
    if (!video.paused) onPlay();
    return () => {
      cancelAnimationFrame(frame);
      for (const type of events) video.removeEventListener(type, read);
      video.removeEventListener("play", onPlay);
    };
  }, [videoRef]);
  return clock;
}

export function TransportBar({ transport, loopTitle, pageShortcuts = [] }: TransportBarProps) {
  const { videoRef, speed, frameRate } = transport;
  const clock = useClock(transport);

  // A new source starts at the default speed, which is the chosen one; some players reset it
  // anyway, so it is set again whenever a video loads or plays.
  useEffect(() => {
    const video = videoRef.current;
    if (!video) return;
    applySpeed(video, speed);
    const again = () => applySpeed(video, speed);
    const events = ["loadstart", "loadedmetadata", "play"];
    for (const type of events) video.addEventListener(type, again);
    return () => {
      for (const type of events) video.removeEventListener(type, again);
    };
  }, [videoRef, speed]);

  const button = (action: TransportAction, label: string, title: string) => (
    <button
      type="button"
      className="tv-transport-button"
      title={title}
      aria-label={title}
      data-testid={`transport-${action}`}
      onClick={() => transport.run(action)}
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
        onClick={() => transport.run("toggle-play")}
      >
        {clock.paused ? "▶" : "❚❚"}
      </button>
      {button("frame-forward", "|▶", "One frame forward (.)")}
      {button("step-forward-1", "+1s", "1 s forward (Shift+→)")}
      {button("step-forward", "+5s", "5 s forward (→)")}
      <span className="tv-transport-time" data-testid="transport-time">
        {frameTimeText(clock.time, frameRate)}
        <span className="tv-transport-total"> / {frameTimeText(clock.duration, frameRate)}</span>
      </span>
      <span className="tv-transport-spacer" />
      <label className="tv-transport-speed" title="Speed (J slower, L faster)">
        <span className="tv-transport-speed-label">Speed</span>
        <select
          className="tv-transport-select"
          data-testid="transport-speed"
          value={String(speed)}
          onChange={(event) => transport.setSpeed(Number(event.target.value))}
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
        className={`tv-transport-button tv-transport-loop${transport.loop ? " is-on" : ""}`}
        title={`${loopTitle} (R)`}
        aria-pressed={transport.loop}
        data-testid="transport-loop"
        onClick={() => transport.setLoop(!transport.loop)}
      >
        ⟲ Loop
      </button>
      <button
        type="button"
        className="tv-transport-button"
        title="Keyboard shortcuts (?)"
        aria-label="Keyboard shortcuts"
        data-testid="transport-shortcuts"
        onClick={() => transport.setShortcutsOpen(true)}
      >
        ?
      </button>
      <Modal
        isOpen={transport.shortcutsOpen}
        onClose={() => transport.setShortcutsOpen(false)}
        title="Keyboard shortcuts"
      >
        <table className="tv-shortcuts" data-testid="shortcuts-panel">
          <tbody>
            {[...pageShortcuts, ...TRANSPORT_SHORTCUTS].map((row) => (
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
