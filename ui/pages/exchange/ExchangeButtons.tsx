// The timeline file buttons of the analysis and playback pages.
import { Button } from "../../widgets/Button";
import "./exchange.css";

// The CSV button's full name: the clip list, not the playback page's summary.
export const EXPORT_CLIPS_CSV = "Export CSV of the shown clips";

interface ExchangeButtonsProps {
  busy: boolean;
  onExportTimeline: () => void;
  onExportCsv: () => void;
  // Only where clips can be added (the analysis page).
  onImportTimeline?: () => void;
  // What a long file action is doing, shown beside the buttons.
  status?: string | null;
}

export function ExchangeButtons({
  busy,
  onExportTimeline,
  onExportCsv,
  onImportTimeline,
  status,
}: ExchangeButtonsProps) {
  return (
    <div className="ex-buttons" data-testid="exchange-buttons">
      {status && (
        <span className="ex-status" role="status" data-testid="exchange-status">
          {status}
        </span>
      )}
      <Button variant="secondary" size="sm" disabled={busy} onClick={onExportTimeline}>
        Export timeline…
      </Button>
      {onImportTimeline && (
        <Button variant="secondary" size="sm" disabled={busy} onClick={onImportTimeline}>
          Import timeline…
        </Button>
      )}
      <Button
        variant="secondary"
        size="sm"
        disabled={busy}
        onClick={onExportCsv}
        aria-label={EXPORT_CLIPS_CSV}
        title={EXPORT_CLIPS_CSV}
      >
        Export CSV
      </Button>
    </div>
  );
}
