// One clip in the left column: type, times, note and its four buttons; the edit form while
// the clip is edited.
// Not the playback page's card: a narrow column entry with icon buttons and Delete, where that
// one is a sortable row with its video's name and Hide; they share LabelChips and the times.
import { memo, type ReactNode } from "react";
import type { Clip } from "../../data/clips";
import type { Label, LabelGroup } from "../../data/labels";
import { clipTimeText } from "../../lib/timeText";
import { IconButton } from "../../widgets/IconButton";
import { BinIcon, GoToStartIcon, PencilIcon, PlayIcon } from "../../widgets/icons";
import { DrawingMark } from "../clips-shared/DrawingMark";
import { LabelChips } from "../clips-shared/LabelChips";

interface ClipCardProps {
  clip: Clip;
  current: boolean;
  // The clip the label panel acts on.
  chosen?: boolean;
  // The clip type's colour, as a stripe along the card's left edge.
  color?: string;
  // The edit form, while this clip is edited.
  editForm?: ReactNode;
  // The clip's labels, and the groups for their colours.
  labels?: readonly Label[];
  labelGroups?: readonly LabelGroup[];
  // How many drawings the clip has.
  drawings?: number;
  onPlay: (clip: Clip) => void;
  onGoToStart: (clip: Clip) => void;
  onEdit: (clip: Clip) => void;
  onDelete: (clip: Clip) => void;
  // A click anywhere on the card, its buttons included.
  onChoose?: (clip: Clip) => void;
}

export const ClipCard = memo(function ClipCard({
  clip,
  current,
  chosen = false,
  color,
  editForm,
  labels,
  labelGroups,
  drawings = 0,
  onPlay,
  onGoToStart,
  onEdit,
  onDelete,
  onChoose,
}: ClipCardProps) {
  const className = ["an-card", current && "an-card--current", chosen && "an-card--chosen"]
    .filter(Boolean)
    .join(" ");
  return (
    // A click on the card chooses the clip for the label panel.
    // biome-ignore lint/a11y/useKeyWithClickEvents: from the keyboard, its buttons choose it
    // biome-ignore lint/a11y/noStaticElementInteractions: a click here only chooses the clip
    <div
      className={className}
      data-testid="clip-card"
      data-clip-id={clip.id}
      aria-current={chosen ? "true" : undefined}
      style={color ? { boxShadow: `inset 4px 0 0 ${color}` } : undefined}
      onClick={onChoose ? () => onChoose(clip) : undefined}
    >
      <div className="an-card-type">{clip.type_name}</div>
      <div className="an-card-times" data-testid="clip-times">
        {`${clipTimeText(clip.start)}-${clipTimeText(clip.end)}`}
      </div>
      {clip.note ? (
        <div className="an-card-note" data-testid="clip-note" title={clip.note}>
          {clip.note}
        </div>
      ) : null}
      {labels && labels.length > 0 ? (
        <LabelChips labels={labels} groups={labelGroups ?? []} />
      ) : null}
      <DrawingMark count={drawings} />
      <div className="an-card-actions">
        <button
          type="button"
          className="an-card-play"
          title="Play clip"
          onClick={() => onPlay(clip)}
        >
          <PlayIcon size={12} />
          Play
        </button>
        <IconButton size="sm" tone="edit" label="Go to start" onClick={() => onGoToStart(clip)}>
          <GoToStartIcon />
        </IconButton>
        <IconButton size="sm" tone="edit" label="Edit clip" onClick={() => onEdit(clip)}>
          <PencilIcon size={14} />
        </IconButton>
        <IconButton
          size="sm"
          tone="delete"
          label="Delete clip"
          className="an-card-delete"
          onClick={() => onDelete(clip)}
        >
          <BinIcon size={14} />
        </IconButton>
      </div>
      {editForm}
    </div>
  );
});
