// The heading and the cards of the shown list, which can be reordered by dragging a card's
// handle line; or the empty state.
//
// Only the cards in and near the visible part of the page are drawn: a competition holds
// thousands of clips, and a hide, a filter change or a drop must answer at once. The list
// keeps its full height, so the page scrolls as if every card were there; the dragged card
// and the card holding the keyboard focus stay drawn while the page scrolls away from them.
import {
  closestCenter,
  DndContext,
  type DragEndEvent,
  type DragStartEvent,
  PointerSensor,
  useSensor,
  useSensors,
} from "@dnd-kit/core";
import { SortableContext, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { defaultRangeExtractor, type Range, useWindowVirtualizer } from "@tanstack/react-virtual";
import { memo, type ReactNode, useCallback, useMemo, useRef, useState } from "react";
import type { ProjectClip } from "../../data/clips";
import type { Label, LabelGroup } from "../../data/labels";
import { useFocusedItem } from "../../hooks/useFocusedItem";
import { mountedIndexes } from "../../lib/mountedRange";
import { EmptyView } from "../../widgets/EmptyView";
import { FilmIcon } from "../../widgets/icons";
import { ClipCard, type ClipCardProps } from "./ClipCard";
import { usePageTop } from "./list/usePageTop";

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
  // How many drawings a clip has, for the mark on its card.
  drawingCountOf?: (clip: ProjectClip) => number;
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

// A card with a one-line note; cards are measured once drawn.
const CARD_HEIGHT_GUESS = 118;
const CARD_GAP = 10;
// Cards drawn beyond each edge of the visible part, so Tab and Shift+Tab always find the next
// card in the page.
const CARDS_BEYOND_VIEW = 4;
// A list this short is drawn whole: it costs little, and nothing jumps as cards are measured.
const WHOLE_LIST_UP_TO = 30;

// Drawn again only when one of its properties changes.
export const ClipList = memo(function ClipList({
  shown,
  colorOf,
  editForm,
  onReorder,
  labelList,
  labelGroups,
  drawingCountOf,
  ...actions
}: ClipListProps) {
  // There is no keyboard reordering; Escape cancels a drag.
  const sensors = useSensors(useSensor(PointerSensor, POINTER_OPTIONS));
  const [draggedId, setDraggedId] = useState<string | null>(null);
  const onDragStart = useCallback(({ active }: DragStartEvent) => {
    setDraggedId(String(active.id));
  }, []);
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    setDraggedId(null);
    if (over) onReorder(String(active.id), String(over.id));
  };
  const onDragCancel = useCallback(() => setDraggedId(null), []);
  const ids = useMemo(() => shown.map((clip) => clip.id), [shown]);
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
          onDragStart={onDragStart}
          onDragEnd={onDragEnd}
          onDragCancel={onDragCancel}
          accessibility={{ screenReaderInstructions: DRAG_INSTRUCTIONS }}
        >
          <SortableContext items={ids} strategy={verticalListSortingStrategy}>
            <VirtualCards
              shown={shown}
              ids={ids}
              draggedId={draggedId}
              colorOf={colorOf}
              editForm={editForm}
              labelList={labelList}
              labelGroups={labelGroups}
              drawingCountOf={drawingCountOf}
              actions={actions}
            />
          </SortableContext>
        </DndContext>
      )}
    </section>
  );
});

interface VirtualCardsProps {
  shown: readonly ProjectClip[];
  ids: readonly string[];
  draggedId: string | null;
  colorOf?: (clipTypeId: number) => string | undefined;
  editForm: (clip: ProjectClip) => ReactNode;
  labelList?: (clipId: string) => readonly Label[];
  labelGroups?: readonly LabelGroup[];
  drawingCountOf?: (clip: ProjectClip) => number;
  actions: Pick<ClipCardProps, "onPlay" | "onGo" | "onEdit" | "onHide">;
}

function VirtualCards({
  shown,
  ids,
  draggedId,
  colorOf,
  editForm,
  labelList,
  labelGroups,
  drawingCountOf,
  actions,
}: VirtualCardsProps) {
  const listRef = useRef<HTMLUListElement>(null);
  const top = usePageTop(listRef);
  const indexOf = useMemo(() => new Map(ids.map((id, index) => [id, index])), [ids]);
  const { focusedId, onFocus, onBlur } = useFocusedItem("data-slot-of");
  const draggedIndex = draggedId === null ? undefined : indexOf.get(draggedId);
  const focusedIndex = focusedId === null ? undefined : indexOf.get(focusedId);
  const count = ids.length;
  const rangeExtractor = useCallback(
    (range: Range) =>
      count <= WHOLE_LIST_UP_TO
        ? Array.from({ length: count }, (_, index) => index)
        : mountedIndexes(defaultRangeExtractor(range), [draggedIndex, focusedIndex], count),
    [draggedIndex, focusedIndex, count],
  );
  const getItemKey = useCallback((index: number) => ids[index], [ids]);
  const virtualizer = useWindowVirtualizer({
    count,
    estimateSize: () => CARD_HEIGHT_GUESS,
    gap: CARD_GAP,
    overscan: CARDS_BEYOND_VIEW,
    scrollMargin: top,
    getItemKey,
    rangeExtractor,
  });
  return (
    <ul
      ref={listRef}
      className="pb-clip-list"
      style={{ height: virtualizer.getTotalSize() }}
      onFocus={onFocus}
      onBlur={onBlur}
    >
      {virtualizer.getVirtualItems().map((item) => {
        const clip = shown[item.index];
        return (
          <li
            key={clip.id}
            ref={virtualizer.measureElement}
            className="pb-clip-slot"
            aria-setsize={count}
            aria-posinset={item.index + 1}
            data-index={item.index}
            data-slot-of={clip.id}
            style={{ top: item.start - virtualizer.options.scrollMargin }}
          >
            <ClipCard
              clip={clip}
              color={colorOf?.(clip.clip_type_id)}
              editForm={editForm(clip)}
              labels={labelList?.(clip.id)}
              drawings={drawingCountOf?.(clip)}
              labelGroups={labelGroups}
              {...actions}
            />
          </li>
        );
      })}
    </ul>
  );
}
