// One button per clip type, in clip type order and in the type's colour, showing its key.
// A press (or the key) tags a clip of the type; an open start / stop type stays lit and
// shows how long it has run. Many types wrap into rows, and the panel scrolls past a few.
import { type CSSProperties, useSyncExternalStore } from "react";
import type { TypeCode } from "../../../data/clipTypeCodes";
import type { ClipType } from "../../../data/clipTypes";
import { hotkeyLabel } from "../../../lib/hotkeys";
import type { TimeStore } from "../../../widgets/player/timeStore";
import { runningText } from "./codeRules";
import "./codes.css";

interface CodePanelProps {
  clipTypes: readonly ClipType[];
  // In the order of `clipTypes`.
  codes: readonly TypeCode[];
  open: ReadonlyMap<number, number>;
  playHead: TimeStore;
  onPress: (clipTypeId: number) => void;
}

function RunningTime({ start, playHead }: { start: number; playHead: TimeStore }) {
  const now = useSyncExternalStore(playHead.subscribe, playHead.get);
  return <span className="an-code-running">{runningText(start, now)}</span>;
}

export function CodePanel({ clipTypes, codes, open, playHead, onPress }: CodePanelProps) {
  if (clipTypes.length === 0) return null;
  return (
    <div className="an-codes" data-testid="code-panel">
      {clipTypes.map((type, i) => {
        const code = codes[i];
        const start = open.get(type.id);
        const key = hotkeyLabel(code?.hotkey);
        const title =
          code?.mode === "toggle"
            ? `${type.name}: press to start, press again to stop`
            : `${type.name}: ${code?.lead ?? 5} s before to ${code?.lag ?? 5} s after`;
        return (
          <button
            key={type.id}
            type="button"
            className={start === undefined ? "an-code" : "an-code an-code--open"}
            data-testid="code-button"
            data-type-id={type.id}
            aria-pressed={code?.mode === "toggle" ? start !== undefined : undefined}
            title={key ? `${title} (${key})` : title}
            style={{ "--an-code-colour": code?.shownColor } as CSSProperties}
            // The button must not keep the focus: Space would press it again.
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => onPress(type.id)}
          >
            <span className="an-code-name">{type.name}</span>
            {key ? <kbd className="an-code-key">{key}</kbd> : null}
            {start !== undefined ? <RunningTime start={start} playHead={playHead} /> : null}
          </button>
        );
      })}
    </div>
  );
}
