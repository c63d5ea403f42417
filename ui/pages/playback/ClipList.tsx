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
import { memo, type ReactNode, useEffect, useRef, useState } from "react";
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

// A long list shows its first cards and adds more as its end scrolls into view (or "Show
// more" is pressed), so that a filter or a hide answers at once with thousands of clips.
export const CARDS_AT_ONCE = 200;

// Calls `more` whenever the element comes within a screen of the visible part of the page.
function useNearView(more: () => void) {
  const ref = useRef<HTMLDivElement>(null);
  const latest = useRef(more);
  latest.current = more;
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) latest.current();
      },
      { rootMargin: "100% 0px" },
    );
    observer.observe(element);
    return () => observer.disconnect();
  });
  return ref;
}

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
  const [limit, setLimit] = useState(CARDS_AT_ONCE);
  const cards = shown.length > limit ? shown.slice(0, limit) : shown;
  const showMore = () => setLimit((was) => was + CARDS_AT_ONCE);
  const moreRef = useNearView(showMore);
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
            items={cards.map((clip) => clip.id)}
            strategy={verticalListSortingStrategy}
          >
            <div className="pb-clip-list">
              {cards.map((clip) => (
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
            {cards.length < shown.length ? (
              <div className="pb-more" ref={moreRef}>
                <span>{`Showing ${cards.length} of ${shown.length} clips`}</span>
                <button type="button" className="pb-row-button" onClick={showMore}>
                  Show more
                </button>
              </div>
            ) : null}
          </SortableContext>
        </DndContext>
      )}
    </section>
  );
});
