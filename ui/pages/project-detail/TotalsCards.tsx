import type { ReactNode } from "react";
import { durationText } from "../../lib/duration";
import { Card } from "../../widgets/Card";
import { ClipTypeIcon, ClockIcon, FilmIcon } from "../../widgets/icons";

export interface TotalsCardsProps {
  videos: number;
  clips: number;
  // Seconds.
  duration: number;
}

function Figure({ icon, value, label }: { icon: ReactNode; value: ReactNode; label: string }) {
  return (
    <Card className="pd-total">
      {icon}
      <div className="pd-total-value">{value}</div>
      <div className="pd-total-label">{label}</div>
    </Card>
  );
}

// The project's figures over all its linked videos.
export function TotalsCards({ videos, clips, duration }: TotalsCardsProps) {
  return (
    <div className="pd-totals" data-testid="project-totals">
      <Figure
        icon={<FilmIcon size={32} style={{ color: "var(--tv-accent)" }} />}
        value={videos}
        label="Total Videos"
      />
      <Figure
        icon={<ClipTypeIcon size={32} style={{ color: "var(--tv-violet)" }} />}
        value={clips}
        label="Total Clips"
      />
      <Figure
        icon={<ClockIcon size={32} style={{ color: "var(--tv-green)" }} />}
        value={durationText(duration)}
        label="Total Clip Duration"
      />
    </div>
  );
}
