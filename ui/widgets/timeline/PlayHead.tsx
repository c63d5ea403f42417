import { type MouseEvent, memo } from "react";
import { HANDLE_ABOVE, HANDLE_LEFT, HANDLE_SIZE, PLAYHEAD_WIDTH } from "./geometry";

interface PlayHeadProps {
  // Content x of the line's left edge.
  x: number;
  onHandlePress: () => void;
}

// The amber line over the whole content height. Clicks pass through it, except at its handle,
// a triangle pointing down that starts a drag.
export const PlayHead = memo(function PlayHead({ x, onHandlePress }: PlayHeadProps) {
  const onMouseDown = (event: MouseEvent) => {
    if (event.button !== 0) return;
    event.preventDefault(); // no text selection while dragging
    onHandlePress();
  };
  return (
    <div
      className="tl-playhead"
      data-testid="timeline-playhead"
      style={{ width: PLAYHEAD_WIDTH, transform: `translateX(${x}px)` }}
    >
      {/* biome-ignore lint/a11y/noStaticElementInteractions: a pointer-only drag handle */}
      <div
        className="tl-handle"
        data-testid="timeline-playhead-handle"
        style={{
          left: -HANDLE_LEFT,
          top: -HANDLE_ABOVE,
          width: HANDLE_SIZE,
          height: HANDLE_SIZE,
        }}
        onMouseDown={onMouseDown}
      />
    </div>
  );
});
