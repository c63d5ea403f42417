import { memo } from "react";
import { LABEL_WIDTH, RULER_HEIGHT } from "./geometry";
import type { TimelineSettings } from "./settings";
import type { TimelineLane } from "./types";

interface LabelColumnProps {
  lanes: readonly TimelineLane[];
  settings: TimelineSettings;
  onPlayLane: (laneIndex: number) => void;
}

interface LabelRowProps {
  lane: TimelineLane;
  index: number;
  last: boolean;
  settings: TimelineSettings;
  onPlayLane: (laneIndex: number) => void;
}

const LabelRow = memo(function LabelRow({
  lane,
  index,
  last,
  settings,
  onPlayLane,
}: LabelRowProps) {
  const count = lane.clips.length;
  const size = settings.lanePlayButtonSize;
  const showButton = count > 0 || settings.lanePlayButtonOnEmptyLanes;
  const showBadge = count > 0 || settings.badgeOnEmptyLanes;
  return (
    <div
      className={last ? "tl-label-row" : "tl-label-row tl-separator"}
      data-testid="timeline-lane-label"
      // A stripe of the lane's colour along the label's left edge.
      style={{
        height: settings.laneHeight,
        boxShadow: lane.color ? `inset 3px 0 0 ${lane.color}` : undefined,
      }}
    >
      {showButton && (
        <button
          type="button"
          className="tl-button tl-lane-play"
          data-testid="timeline-lane-play"
          style={{ width: size, height: size }}
          title={settings.lanePlayTooltip?.(lane.name, count)}
          onClick={() => onPlayLane(index)}
        >
          ▶
        </button>
      )}
      {!showButton && (
        // keeps the names of lanes without a button in line with the others
        <span className="tl-lane-play-space" style={{ width: size }} />
      )}
      <span
        className={settings.ellipsizeNames ? "tl-lane-name tl-ellipsis" : "tl-lane-name tl-wrap"}
        title={lane.name}
      >
        {lane.name}
      </span>
      {showBadge && (
        <span className="tl-badge" data-testid="timeline-lane-count">
          {count}
        </span>
      )}
    </div>
  );
});

// The sticky column at the left: an empty block beside the ruler, then one row per lane.
export const LabelColumn = memo(function LabelColumn({
  lanes,
  settings,
  onPlayLane,
}: LabelColumnProps) {
  return (
    <div className="tl-labels" style={{ width: LABEL_WIDTH }}>
      <div style={{ height: RULER_HEIGHT }} />
      {lanes.map((lane, i) => (
        <LabelRow
          key={lane.id}
          lane={lane}
          index={i}
          last={i === lanes.length - 1}
          settings={settings}
          onPlayLane={onPlayLane}
        />
      ))}
    </div>
  );
});
