// "Export MP4", the quality list and the "Subtitles" check box in the page header, and the
// progress box with the time left and "Cancel" while an export runs.
import { useId } from "react";
import { Button } from "../../../widgets/Button";
import { DownloadIcon } from "../../../widgets/icons";
import { Select } from "../../../widgets/Select";
import {
  ENGINE_LABELS,
  type ExportEngineName,
  type ExportQuality,
  QUALITY_CHOICES,
} from "./exportFlow";
import "./export.css";

export interface ExportControlsProps {
  quality: ExportQuality;
  onQuality: (quality: ExportQuality) => void;
  includeNotes: boolean;
  onIncludeNotes: (include: boolean) => void;
  // The engine the export will use with these choices.
  engine: ExportEngineName;
  exporting: boolean;
  onExport: () => void;
}

export function ExportControls({
  quality,
  onQuality,
  includeNotes,
  onIncludeNotes,
  engine,
  exporting,
  onExport,
}: ExportControlsProps) {
  const notesId = useId();
  return (
    <>
      <Button variant="secondary" icon={<DownloadIcon />} disabled={exporting} onClick={onExport}>
        Export MP4
      </Button>
      <Select
        className="pb-list"
        aria-label="Export quality"
        value={quality}
        onChange={(event) => onQuality(event.target.value as ExportQuality)}
      >
        {QUALITY_CHOICES.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.label}
          </option>
        ))}
      </Select>
      <label className="pb-export-notes" htmlFor={notesId}>
        <input
          id={notesId}
          type="checkbox"
          checked={includeNotes}
          onChange={(event) => onIncludeNotes(event.target.checked)}
        />
        Subtitles
      </label>
      <span className="pb-export-engine" data-testid="export-engine">
        {ENGINE_LABELS[engine]}
      </span>
    </>
  );
}

export interface ExportProgressBoxProps {
  progress: number;
  timeLeft: string;
  cancelling: boolean;
  onCancel: () => void;
}

export function ExportProgressBox({
  progress,
  timeLeft,
  cancelling,
  onCancel,
}: ExportProgressBoxProps) {
  return (
    <div className="pb-export-progress" role="status" data-testid="export-progress">
      <div className="pb-export-progress-head">
        <span className="pb-export-ring" />
        Exporting video...
      </div>
      <div className="pb-export-bar">
        <div className="pb-export-bar-fill" style={{ width: `${progress}%` }} />
      </div>
      <div className="pb-export-progress-foot">
        <div className="pb-export-percent">
          <div>{progress}% completed</div>
          {timeLeft && <div className="pb-export-time-left">{timeLeft}</div>}
        </div>
        <Button variant="secondary" size="sm" disabled={cancelling} onClick={onCancel}>
          Cancel
        </Button>
      </div>
    </div>
  );
}
