// The bar under the player with which clips are made. Its mark buttons show only a sign; the
// tooltip and the accessible name say what they do.

import type { ClipType } from "../../data/clipTypes";
import { clipTimeText } from "../../lib/timeText";
import { Select } from "../../widgets/Select";
import { noteFieldSaves } from "./keyRouting";
import { keepKeys } from "./useShortcuts";
import type { Tagging } from "./useTagging";

interface TaggingBarProps {
  clipTypes: readonly ClipType[];
  tagging: Tagging;
}

export function TaggingBar({ clipTypes, tagging }: TaggingBarProps) {
  return (
    <div className="an-tagging" data-testid="tagging-bar">
      <button
        type="button"
        className="an-mark an-mark--start"
        title="START (S)"
        aria-label="Mark start"
        aria-keyshortcuts="S"
        onClick={tagging.markStart}
      >
        <span className="an-mark-dot">🔴</span>
      </button>
      <button
        type="button"
        className="an-mark an-mark--end"
        title="END (E)"
        aria-label="Mark end"
        aria-keyshortcuts="E"
        onClick={tagging.markEnd}
      >
        ✂️
      </button>
      <Select
        boxClassName="an-tagging-type"
        className="an-input"
        aria-label="Clip type"
        data-testid="tagging-type"
        value={tagging.clipTypeId ?? ""}
        onChange={(event) => tagging.setClipTypeId(Number(event.currentTarget.value))}
      >
        {clipTypes.map((type) => (
          <option key={type.id} value={type.id}>
            {type.name}
          </option>
        ))}
      </Select>
      <input
        className="an-input an-note"
        placeholder="Note (shown as a subtitle)"
        data-testid="note-field"
        value={tagging.note}
        onChange={(event) => tagging.setNote(event.currentTarget.value)}
        onKeyDown={(event) => {
          keepKeys(event);
          const { key, ctrlKey, metaKey, nativeEvent } = event;
          if (noteFieldSaves({ key, ctrlKey, metaKey, isComposing: nativeEvent.isComposing })) {
            event.preventDefault();
            tagging.save();
          }
        }}
      />
      <button
        type="button"
        className="an-mark an-mark--save"
        title="Save Clip (⌘S / Ctrl+S)"
        aria-label="Save clip"
        aria-keyshortcuts="Control+S Meta+S"
        onClick={tagging.save}
      >
        💾
      </button>
      <span className="an-marks" data-testid="marks">
        {`START: ${clipTimeText(tagging.start)} | END: ${clipTimeText(tagging.end)}`}
      </span>
    </div>
  );
}
