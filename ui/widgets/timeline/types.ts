// The records a page hands to the clip timeline.

// One clip drawn as a bar; pages pass their own clip records, which carry these fields.
export interface TimelineClip {
  id: string;
  type_name: string;
  start: number;
  end: number;
  // The clip's video, where bars of several videos share the time axis.
  video_name?: string;
}

// One lane: a clip type and the clips of that type to draw in it, in the page's clip order.
export interface TimelineLane<C extends TimelineClip = TimelineClip> {
  id: number | string;
  name: string;
  clips: readonly C[];
  // The clip type's colour (#RRGGBB) for the lane's bars; blue when absent.
  color?: string;
}
