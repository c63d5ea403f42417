import type { VideoTotals } from "../../data/clips";
import type { Video } from "../../data/videos";
import { durationText } from "../../lib/duration";
import { Card } from "../../widgets/Card";
import { DateText } from "../../widgets/DateText";
import { FilmIcon, PlayIcon } from "../../widgets/icons";
import { VideoPoster } from "../videos-shared/VideoPoster";

export interface ProjectVideoCardProps {
  video: Video;
  // Absent until the video's totals have arrived.
  totals?: VideoTotals;
  onOpen: () => void;
}

// A linked video; the whole card opens it for analysis.
export function ProjectVideoCard({ video, totals, onOpen }: ProjectVideoCardProps) {
  return (
    <Card hoverable onClick={onOpen} className="pd-video" data-testid="video-card">
      <VideoPoster path={video.path} shared={video.shared} />
      <div className="pd-video-top">
        <div className="pd-badge">
          <FilmIcon size={24} />
        </div>
        <div className="pd-video-titles">
          <div className="pd-video-name">{video.name}</div>
          <div className="pd-video-date">
            <DateText value={video.created_at} />
          </div>
        </div>
      </div>
      {totals && (
        <div className="pd-strip">
          <div>
            <div className="pd-strip-label">Clips</div>
            <div className="pd-strip-value pd-strip-value--clips">{totals.count}</div>
          </div>
          <div>
            <div className="pd-strip-label">Duration</div>
            <div className="pd-strip-value pd-strip-value--duration">
              {durationText(totals.duration)}
            </div>
          </div>
        </div>
      )}
      <div className="pd-video-footer">
        <PlayIcon size={14} />
        Click to analyze
      </div>
    </Card>
  );
}
