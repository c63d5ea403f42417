// A library video's card: badge, name, date and file strip with Play, Edit and Delete, or,
// while it is being renamed, the name editor in their place.
import type { ReactNode } from "react";
import type { Video } from "../../data/videos";
import { fileName } from "../../lib/fileName";
import { Card } from "../../widgets/Card";
import { DateText } from "../../widgets/DateText";
import { BinIcon, FilmIcon, PencilIcon, PlayIcon } from "../../widgets/icons";
import { SeekCopyLine } from "./SeekCopyLine";
import { VideoPoster } from "./VideoPoster";
import "../fields.css";
import "./videos.css";

// The library draws a 40 px badge and a blue Save; the add-video page a 48 px badge, a green
// Save and no line above the three buttons.
export type VideoCardLook = "library" | "add-video";

export interface NameEditing {
  name: string;
  onName: (name: string) => void;
  onSave: () => void;
  onCancel: () => void;
}

export interface VideoCardProps {
  video: Video;
  look: VideoCardLook;
  // Present while this card is the edited video.
  editing?: NameEditing;
  dimmed?: boolean;
  onPlay: () => void;
  onEdit: () => void;
  onDelete: () => void;
  // Shown below a line at the bottom of the card, but not while editing.
  footer?: ReactNode;
  // Points a video whose file is missing at its file.
  onLocate?: () => void;
}

export function VideoCard({
  video,
  look,
  editing,
  dimmed = false,
  onPlay,
  onEdit,
  onDelete,
  footer,
  onLocate,
}: VideoCardProps) {
  const badge = look === "library" ? 40 : 48;
  return (
    <Card hoverable className="tv-video-card" data-testid="video-card">
      {editing ? (
        <NameEditor look={look} {...editing} />
      ) : (
        <>
          <VideoPoster
            path={video.path}
            shared={video.shared}
            whenMissing={
              onLocate &&
              video.shared && (
                <button type="button" className="tv-poster-locate" onClick={onLocate}>
                  Locate file…
                </button>
              )
            }
          />
          <div className="tv-video-head">
            <div className="tv-video-badge" style={{ width: badge, height: badge }}>
              <FilmIcon size={badge / 2} />
            </div>
            <div className="tv-video-heading">
              <h3 className={`tv-video-name${dimmed ? " tv-video-name--dimmed" : ""}`}>
                {video.name}
              </h3>
              <div className="tv-video-date">
                <DateText value={video.created_at} />
              </div>
            </div>
          </div>
          <div className="tv-file-strip" title={video.path}>
            📁 {fileName(video.path)}
          </div>
          <SeekCopyLine path={video.path} />
          <div
            className={`tv-video-actions${look === "library" ? " tv-video-actions--separated" : ""}`}
          >
            <button
              type="button"
              className="tv-video-action tv-video-action--play"
              onClick={onPlay}
            >
              <PlayIcon size={14} />
              Play
            </button>
            <button
              type="button"
              className="tv-video-action tv-video-action--edit"
              onClick={onEdit}
            >
              <PencilIcon size={14} />
              Edit
            </button>
            <button
              type="button"
              className="tv-video-action tv-video-action--delete"
              onClick={onDelete}
            >
              <BinIcon size={14} />
              Delete
            </button>
          </div>
          {footer && <div className="tv-video-footer">{footer}</div>}
        </>
      )}
    </Card>
  );
}

// The name editor: a field focused at once, Save and Cancel. It has no keyboard shortcuts.
function NameEditor({
  look,
  name,
  onName,
  onSave,
  onCancel,
}: NameEditing & { look: VideoCardLook }) {
  return (
    <div className="tv-name-editor">
      <input
        className="tv-text-field tv-text-field--active"
        aria-label="Video name"
        // biome-ignore lint/a11y/noAutofocus: the editor takes the focus as it opens
        autoFocus
        value={name}
        onChange={(event) => onName(event.target.value)}
      />
      <div className="tv-video-actions">
        <button
          type="button"
          className={`tv-video-action tv-video-action--save-${look === "library" ? "blue" : "green"}`}
          onClick={onSave}
        >
          Save
        </button>
        <button
          type="button"
          className="tv-video-action tv-video-action--cancel"
          onClick={onCancel}
        >
          Cancel
        </button>
      </div>
    </div>
  );
}
