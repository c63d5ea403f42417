// The mark on a clip's card that says it has drawings: a pencil and their number.

import { drawingsText } from "../../widgets/drawing/drawingCount";
import { PencilIcon } from "../../widgets/icons";
import "./labelChips.css";

export function DrawingMark({ count }: { count: number }) {
  if (count <= 0) return null;
  return (
    <span className="tv-drawing-mark" data-testid="drawing-mark" title={drawingsText(count)}>
      <PencilIcon size={11} />
      {count}
    </span>
  );
}
