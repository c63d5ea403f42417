// The heading and the cards of the shown list, which can be reordered by dragging a card's
// handle line; or the empty state.
import {
  closestCenter,
  DndContext,
  type DragEndEvent,
  PointerSensor,
  useSensor,
  useSensors,
} from "@dnd-kit/core";
import { SortableContext, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { memo, type ReactNode } from "react";
import type { ProjectClip } from "../../data/clips";
import type { Label, LabelGroup } from "../../data/labels";
import { EmptyView } from "../../widgets/EmptyView";
import { FilmIcon } from "../../widgets/icons";
import { ClipCard, type ClipCardProps } from "./ClipCard";

// "Clips (1 clip)", "Clips (3 clips)".
export const clipsHeading = (count: number): string =>
  `Clips (${count} ${count === 1 ? "clip" : "clips"})`;

// The list offers no keyboard reordering, so screen readers are not told of one.
const DRAG_INSTRUCTIONS = {
  draggable: "Drag the handle with the mouse to move the clip to another place in the list.",
};

export interface ClipListProps
  extends Omit<ClipCardProps, "clip" | "editForm" | "color" | "labels" | "labelGroups"> {
  // Each clip's labels, and the groups for their colours.
  labelList?: (clipId: string) => readonly Label[];
  labelGroups?: readonly LabelGroup[];
  shown: readonly ProjectClip[];
  // A clip type's colour, for its cards' pills.
  colorOf?: (clipTypeId: number) => string | undefined;
  // The edit form for the card that shows it.
  editForm: (clip: ProjectClip) => ReactNode;
  onReorder: (activeId: string, overId: string) => void;
}

// A drag starts only when a pressed pointer has moved 6 pixels. Kept as one object: new options
// would make new sensors, and with them new handle listeners for every card.
const POINTER_OPTIONS = { activationConstraint: { distance: 6 } };

// Drawn again only when one of its properties changes.
export const ClipList = memo(function ClipList({
  shown,
  colorOf,
  editForm,
  onReorder,
  labelList,
  labelGroups,
  ...actions
}: ClipListProps) {
  // There is no keyboard reordering; Escape cancels a drag.
  const sensors = useSensors(useSensor(PointerSensor, POINTER_OPTIONS));
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (over) onReorder(String(active.id), String(over.id));
  };
  return (
    <section>
      <h2 className="pb-heading">{clipsHeading(shown.length)}</h2>
      {shown.length === 0 ? (
        <EmptyView
          icon={FilmIcon}
          heading="No clips found"
          text="Try changing your filter or add clips from video analysis"
        />
      ) : (
        <DndContext
          sensors={sensors}
          collisionDetection={closestCenter}
          onDragEnd={onDragEnd}
          accessibility={{ screenReaderInstructions: DRAG_INSTRUCTIONS }}
        >
          <SortableContext
            items={shown.map((clip) => clip.id)}
            strategy={verticalListSortingStrategy}
          >
            <div className="pb-clip-list">
              {shown.map((clip) => (
                <ClipCard
                  key={clip.id}
                  clip={clip}
                  color={colorOf?.(clip.clip_type_id)}
                  editForm={editForm(clip)}
                  labels={labelList?.(clip.id)}
                  labelGroups={labelGroups}
                  {...actions}
                />
              ))}
            </div>
          </SortableContext>
        </DndContext>
      )}
    </section>
  );
});
