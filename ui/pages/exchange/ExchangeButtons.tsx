// The timeline file buttons of the analysis and playback pages.
import { Button } from "../../widgets/Button";
import "./exchange.css";

interface ExchangeButtonsProps {
  busy: boolean;
  onExportTimeline: () => void;
  onExportCsv: () => void;
  // Only where clips can be added (the analysis page).
  onImportTimeline?: () => void;
}

export function ExchangeButtons({
  busy,
  onExportTimeline,
  onExportCsv,
  onImportTimeline,
}: ExchangeButtonsProps) {
  return (
    <div className="ex-buttons" data-testid="exchange-buttons">
      <Button variant="secondary" size="sm" disabled={busy} onClick={onExportTimeline}>
        Export timeline…
      </Button>
      {onImportTimeline && (
        <Button variant="secondary" size="sm" disabled={busy} onClick={onImportTimeline}>
          Import timeline…
        </Button>
      )}
      <Button variant="secondary" size="sm" disabled={busy} onClick={onExportCsv}>
        Export CSV
      </Button>
    </div>
  );
}
