// "Export MP4", "Export clips…", the quality list and the "Subtitles" check box in the page
// header. A press while an export runs puts the next one in line.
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
  onExport: () => void;
  // One file per clip, in a folder.
  onExportClips: () => void;
}

export function ExportControls({
  quality,
  onQuality,
  includeNotes,
  onIncludeNotes,
  engine,
  onExport,
  onExportClips,
}: ExportControlsProps) {
  const notesId = useId();
  return (
    <>
      <Button variant="secondary" icon={<DownloadIcon />} onClick={onExport}>
        Export MP4
      </Button>
      <Button variant="secondary" icon={<DownloadIcon />} onClick={onExportClips}>
        Export clips…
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
