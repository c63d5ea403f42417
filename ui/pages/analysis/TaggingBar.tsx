// The bar under the player with which clips are made.
import { clipTimeText } from "../../lib/timeText";
import type { ClipType } from "./clips";
import { SelectBox } from "./SelectBox";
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
        onClick={tagging.markStart}
      >
        🔴
      </button>
      <button
        type="button"
        className="an-mark an-mark--end"
        title="END (E)"
        onClick={tagging.markEnd}
      >
        ✂️
      </button>
      <SelectBox
        className="an-tagging-type"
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
      </SelectBox>
      <input
        className="an-input an-note"
        placeholder="SubTitle"
        data-testid="note-field"
        value={tagging.note}
        onChange={(event) => tagging.setNote(event.currentTarget.value)}
        onKeyDown={keepKeys}
      />
      <button
        type="button"
        className="an-mark an-mark--save"
        title="Save Clip (⌘S / Ctrl+S)"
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
