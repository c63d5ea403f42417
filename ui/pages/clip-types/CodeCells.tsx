// The code columns of a clip type's row: its key, what a press of it stores, and its colour;
// in the edited row, the fields that change them.
import type { TypeCode } from "../../data/clipTypeCodes";
import { hotkeyLabel } from "../../lib/hotkeys";
import { colorName, PALETTE } from "../../lib/palette";
import type { CodeTexts } from "./clipTypeInputs";
import { modeText } from "./clipTypeInputs";

export function CodeHeaders() {
  return (
    <>
      <th className="tv-col-key">Key</th>
      <th className="tv-col-mode">Mode</th>
      <th className="tv-col-colour">Colour</th>
    </>
  );
}

export function CodeCells({ code }: { code: TypeCode }) {
  return (
    <>
      <td className="tv-col-key">
        <span className="tv-key-chip" data-testid="code-key">
          {hotkeyLabel(code.hotkey) || "–"}
        </span>
      </td>
      <td className="tv-col-mode" data-testid="code-mode">
        {modeText(code)}
      </td>
      <td className="tv-col-colour">
        <span
          className="tv-colour-swatch"
          data-testid="code-colour"
          data-colour={code.shownColor}
          title={colorName(code.shownColor)}
          style={{ background: code.shownColor }}
        />
      </td>
    </>
  );
}

interface EditedCodeCellsProps {
  code: TypeCode;
  // The colour of the type's place, for the choice "Default".
  placeColor: string;
  texts: CodeTexts;
  onTexts: (texts: CodeTexts) => void;
}

export function EditedCodeCells({ placeColor, texts, onTexts }: EditedCodeCellsProps) {
  const set = (change: Partial<CodeTexts>) => onTexts({ ...texts, ...change });
  const shown = texts.color || placeColor;
  return (
    <>
      <td className="tv-col-key">
        <input
          className="tv-row-field tv-row-field--key"
          aria-label="Key"
          placeholder="–"
          value={texts.key}
          onChange={(event) => set({ key: event.target.value })}
        />
      </td>
      <td className="tv-col-mode">
        <div className="tv-mode-fields">
          <select
            className="tv-row-field tv-row-field--mode"
            aria-label="Mode"
            value={texts.mode}
            onChange={(event) =>
              set({ mode: event.target.value === "toggle" ? "toggle" : "window" })
            }
          >
            <option value="window">Window</option>
            <option value="toggle">Start / stop</option>
          </select>
          {/* Kept in start / stop mode too, for a later return to the window. */}
          <input
            className="tv-row-field tv-row-field--seconds"
            aria-label="Lead seconds"
            title="Seconds before the key press"
            value={texts.lead}
            onChange={(event) => set({ lead: event.target.value })}
          />
          <input
            className="tv-row-field tv-row-field--seconds"
            aria-label="Lag seconds"
            title="Seconds after the key press"
            value={texts.lag}
            onChange={(event) => set({ lag: event.target.value })}
          />
        </div>
      </td>
      <td className="tv-col-colour">
        <div className="tv-colour-field">
          <span className="tv-colour-swatch" style={{ background: shown }} />
          <select
            className="tv-row-field tv-row-field--colour"
            aria-label="Colour"
            value={texts.color}
            onChange={(event) => set({ color: event.target.value })}
          >
            <option value="">{`Default (${colorName(placeColor)})`}</option>
            {PALETTE.map((color) => (
              <option key={color.value} value={color.value}>
                {color.name}
              </option>
            ))}
            {texts.color && !PALETTE.some((color) => color.value === texts.color) ? (
              <option value={texts.color}>{texts.color}</option>
            ) : null}
          </select>
        </div>
      </td>
    </>
  );
}
