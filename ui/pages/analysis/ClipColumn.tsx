// The left column: the clip type filter, the button that plays the shown clips, and the
// shown clips as cards.
import type { ReactNode } from "react";
import type { Clip } from "../../data/clips";
import type { ClipType } from "../../data/clipTypes";
import type { Label, LabelGroup } from "../../data/labels";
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
  editedId: string | null;
  editForm: ReactNode;
  // The label check boxes of the filter panel, and the line that names the ticked labels.
  labelTicks?: ReactNode;
  labelTicksText?: string;
  // Each clip's labels, and the groups for their colours.
  labelList?: (clipId: string) => readonly Label[];
  labelGroups?: readonly LabelGroup[];
  onPlayShown: () => void;
  onPlay: (clip: Clip) => void;
  onGoToStart: (clip: Clip) => void;
  onEdit: (clip: Clip) => void;
  onDelete: (clip: Clip) => void;
}

export function ClipColumn(props: ClipColumnProps) {
  const { shown, currentId, editedId } = props;
  return (
    <aside className="an-column" data-testid="clip-column">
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
        <div className="an-cards">
          {shown.map((clip) => (
            <ClipCard
              key={clip.id}
              clip={clip}
              current={clip.id === currentId}
              color={props.colorOf?.(clip.clip_type_id)}
              editForm={clip.id === editedId ? props.editForm : undefined}
              labels={props.labelList?.(clip.id)}
              labelGroups={props.labelGroups}
              onPlay={props.onPlay}
              onGoToStart={props.onGoToStart}
              onEdit={props.onEdit}
              onDelete={props.onDelete}
            />
          ))}
        </div>
      )}
    </aside>
  );
}
