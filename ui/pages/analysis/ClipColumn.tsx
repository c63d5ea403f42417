// The left column: the clip type filter, the button that plays the shown clips, and the
// shown clips as cards.
import { defaultRangeExtractor, type Range, useVirtualizer } from "@tanstack/react-virtual";
import {
  type ReactNode,
  type RefObject,
  useCallback,
  useLayoutEffect,
  useRef,
  useState,
} from "react";
import type { Clip } from "../../data/clips";
import type { ClipType } from "../../data/clipTypes";
import type { Label, LabelGroup } from "../../data/labels";
import { useFocusedItem } from "../../hooks/useFocusedItem";
import { mountedIndexes } from "../../lib/mountedRange";
import { PlayIcon } from "../../widgets/icons";
import { ClipCard } from "./ClipCard";
import { FilterPanel } from "./FilterPanel";

interface ClipColumnProps {
  clipTypes: readonly ClipType[];
  selection: readonly number[];
  onSelection: (selection: number[]) => void;
  shown: readonly Clip[];
  // A clip type's colour, for its cards.
  colorOf?: (clipTypeId: number) => string | undefined;
  currentId: string | null;
  // The clip the label panel acts on.
  chosenId?: string | null;
  editedId: string | null;
  editForm: ReactNode;
  // The label check boxes of the filter panel, and the line that names the ticked labels.
  labelTicks?: ReactNode;
  labelTicksText?: string;
  // Each clip's labels, and the groups for their colours.
  labelList?: (clipId: string) => readonly Label[];
  labelGroups?: readonly LabelGroup[];
  // How many drawings a clip has, for the mark on its card.
  drawingCountOf?: (clip: Clip) => number;
  onPlayShown: () => void;
  onPlay: (clip: Clip) => void;
  onGoToStart: (clip: Clip) => void;
  onEdit: (clip: Clip) => void;
  onDelete: (clip: Clip) => void;
  onChoose?: (clip: Clip) => void;
}

// A card's height before it has been measured, and the space between cards.
const CARD_ESTIMATE = 104;
const CARD_GAP = 8;

export function ClipColumn(props: ClipColumnProps) {
  const { shown } = props;
  const columnRef = useRef<HTMLElement>(null);
  return (
    <aside className="an-column" data-testid="clip-column" ref={columnRef}>
      <FilterPanel
        clipTypes={props.clipTypes}
        selection={props.selection}
        onSelection={props.onSelection}
        labelTicks={props.labelTicks}
        labelTicksText={props.labelTicksText}
      />
      <button
        type="button"
        className="an-play-shown"
        data-testid="play-shown"
        onClick={props.onPlayShown}
      >
        <PlayIcon size={14} />
        {`Play (${shown.length})`}
      </button>
      <div className="an-clips-head">
        <span className="an-caption">CLIPS</span>
        <span className="an-count" data-testid="clip-count">
          {shown.length}
        </span>
      </div>
      {shown.length === 0 ? (
        <div className="an-no-clips">No clips yet</div>
      ) : (
        <CardList {...props} columnRef={columnRef} />
      )}
    </aside>
  );
}

// The cards. Only those in and near the column's visible part are drawn, in list order, so a
// long list costs what its visible part costs; the card that holds the keyboard focus and the
// edited card stay drawn while scrolled away, so neither the focus nor the form is lost.
function CardList(props: ClipColumnProps & { columnRef: RefObject<HTMLElement | null> }) {
  const { shown, currentId, editedId, columnRef } = props;
  const listRef = useRef<HTMLUListElement>(null);
  // Where the list starts within the column's scrolled content; it moves when what stands
  // above it changes size (the filter panel opens and closes). Read as the browser reports
  // those changes, so that no render waits for the page to be laid out.
  const [listTop, setListTop] = useState(0);
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const measure = () => setListTop(list.offsetTop);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    for (let above = list.previousElementSibling; above; above = above.previousElementSibling) {
      observer.observe(above);
    }
    return () => observer.disconnect();
  }, []);

  const { focusedId, onFocus, onBlur } = useFocusedItem("data-clip-id");
  const rangeExtractor = useCallback(
    (range: Range) => {
      const kept = [focusedId, editedId].map((id) => shown.findIndex((clip) => clip.id === id));
      return mountedIndexes(defaultRangeExtractor(range), kept, shown.length);
    },
    [shown, focusedId, editedId],
  );

  const virtualizer = useVirtualizer({
    count: shown.length,
    getScrollElement: () => columnRef.current,
    estimateSize: () => CARD_ESTIMATE,
    getItemKey: (index) => shown[index]?.id ?? index,
    gap: CARD_GAP,
    overscan: 4,
    scrollMargin: listTop,
    rangeExtractor,
  });

  return (
    <ul
      ref={listRef}
      className="an-cards"
      style={{ height: virtualizer.getTotalSize() }}
      onFocus={onFocus}
      onBlur={onBlur}
    >
      {virtualizer.getVirtualItems().map((item) => {
        const clip = shown[item.index];
        return (
          <li
            key={item.key}
            ref={virtualizer.measureElement}
            className="an-card-slot"
            aria-setsize={shown.length}
            aria-posinset={item.index + 1}
            data-index={item.index}
            style={{ transform: `translateY(${item.start - listTop}px)` }}
          >
            <ClipCard
              clip={clip}
              current={clip.id === currentId}
              chosen={clip.id === props.chosenId}
              color={props.colorOf?.(clip.clip_type_id)}
              editForm={clip.id === editedId ? props.editForm : undefined}
              labels={props.labelList?.(clip.id)}
              labelGroups={props.labelGroups}
              drawings={props.drawingCountOf?.(clip)}
              onPlay={props.onPlay}
              onGoToStart={props.onGoToStart}
              onEdit={props.onEdit}
              onDelete={props.onDelete}
              onChoose={props.onChoose}
            />
          </li>
        );
      })}
    </ul>
  );
}
