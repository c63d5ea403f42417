// One clip of the shown list: the handle line to drag it by, what it is, and its buttons.
// Not the analysis page's card: a sortable row with its video's name and Hide, where that one
// is a narrow column entry with icon buttons and Delete; they share LabelChips and the times.
import type { DraggableAttributes, DraggableSyntheticListeners } from "@dnd-kit/core";
import { useSortable } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { memo, type ReactNode } from "react";
import type { ProjectClip } from "../../data/clips";
import type { Label, LabelGroup } from "../../data/labels";
import { textColorOn } from "../../lib/palette";
import { clipTimeText } from "../../lib/timeText";
import { Card } from "../../widgets/Card";
import { DrawingMark } from "../clips-shared/DrawingMark";
import { LabelChips } from "../clips-shared/LabelChips";

export interface ClipCardProps {
  clip: ProjectClip;
  // The clip type's colour, for the pill with its name.
  color?: string;
  // The edit form, while this card shows it.
  editForm?: ReactNode;
  // The clip's labels, and the groups for their colours.
  labels?: readonly Label[];
  labelGroups?: readonly LabelGroup[];
  // How many drawings the clip has.
  drawings?: number;
  onPlay: (clip: ProjectClip) => void;
  onGo: (clip: ProjectClip) => void;
  onEdit: (clip: ProjectClip) => void;
  onHide: (clip: ProjectClip) => void;
}

// The sortable wrapper follows every change of the list (its place and transform); what the
// card shows is drawn again only when its own clip or edit form changes, so a hide or a drop
// in a long list does not redraw every card.
export function ClipCard({
  clip,
  color,
  editForm,
  labels,
  labelGroups,
  drawings,
  onPlay,
  onGo,
  onEdit,
  onHide,
}: ClipCardProps) {
  const {
    attributes,
    listeners,
    setNodeRef,
    setActivatorNodeRef,
    transform,
    transition,
    isDragging,
  } = useSortable({ id: clip.id });
  const style = {
    transform: CSS.Transform.toString(transform),
    // The dragged card follows the pointer without easing behind it.
    transition: isDragging ? "none" : (transition ?? undefined),
    opacity: isDragging ? 0.6 : 1,
    zIndex: isDragging ? 10 : undefined,
    position: "relative" as const,
  };
  return (
    <div ref={setNodeRef} style={style} data-testid="clip-card" data-clip-id={clip.id}>
      <ClipCardBody
        clip={clip}
        color={color}
        editForm={editForm}
        labels={labels}
        labelGroups={labelGroups}
        drawings={drawings}
        handleRef={setActivatorNodeRef}
        handleAttributes={attributes}
        handleListeners={listeners}
        onPlay={onPlay}
        onGo={onGo}
        onEdit={onEdit}
        onHide={onHide}
      />
    </div>
  );
}

interface ClipCardBodyProps extends ClipCardProps {
  handleRef: (element: HTMLElement | null) => void;
  handleAttributes: DraggableAttributes;
  handleListeners: DraggableSyntheticListeners;
}

const ClipCardBody = memo(function ClipCardBody({
  clip,
  color,
  editForm,
  labels,
  labelGroups,
  drawings,
  handleRef,
  handleAttributes,
  handleListeners,
  onPlay,
  onGo,
  onEdit,
  onHide,
}: ClipCardBodyProps) {
  return (
    <Card hoverable className="pb-clip-card">
      <div
        ref={handleRef}
        className="pb-handle"
        title="Drag to reorder"
        data-testid="drag-handle"
        {...handleAttributes}
        {...handleListeners}
      >
        ☰ Drag to reorder
      </div>
      <div className="pb-clip-row">
        <div className="pb-clip-info">
          <span
            className="pb-pill"
            style={color ? { background: color, color: textColorOn(color) } : undefined}
          >
            {clip.type_name}
          </span>
          <span className="pb-clip-video">🎬 {clip.video_name}</span>
          <span className="pb-clip-time">
            {clipTimeText(clip.start)} → {clipTimeText(clip.end)}
          </span>
          {labels && labels.length > 0 ? (
            <LabelChips labels={labels} groups={labelGroups ?? []} />
          ) : null}
          <DrawingMark count={drawings ?? 0} />
        </div>
        <div className="pb-clip-buttons">
          <button
            type="button"
            className="pb-card-button pb-card-button--play"
            onClick={() => onPlay(clip)}
          >
            ▶ Play
          </button>
          <button type="button" className="pb-card-button" onClick={() => onGo(clip)}>
            📍 Go
          </button>
          <button type="button" className="pb-card-button" onClick={() => onEdit(clip)}>
            ✏️ Edit
          </button>
          <button
            type="button"
            className="pb-card-button pb-card-button--danger"
            onClick={() => onHide(clip)}
          >
            👁️ Hide
          </button>
        </div>
      </div>
      {clip.note ? <p className="pb-clip-note">📝 {clip.note}</p> : null}
      {editForm}
    </Card>
  );
});
