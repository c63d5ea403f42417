import { FOLLOW_RESUME_MS } from "./geometry";

export interface PlayheadDragHooks {
  setFollow(on: boolean): void;
  // Seek to the time under the pointer at window x `pointerX`.
  seekAt(pointerX: number): void;
}

// Dragging the play head and the return of follow mode. Pressing the handle starts a drag and
// turns follow mode off; while dragging, every mouse move in the window seeks; every mouse
// release in the window ends the drag and turns follow mode back on a second later, unless a
// new drag is under way by then (its own release will turn it on).
export class PlayheadDrag {
  private dragging = false;
  private readonly timers = new Set<ReturnType<typeof setTimeout>>();

  constructor(
    private readonly hooks: PlayheadDragHooks,
    private readonly resumeMs = FOLLOW_RESUME_MS,
  ) {}

  get isDragging(): boolean {
    return this.dragging;
  }

  press(): void {
    this.dragging = true;
    this.hooks.setFollow(false);
  }

  move(pointerX: number): void {
    if (this.dragging) this.hooks.seekAt(pointerX);
  }

  release(): void {
    this.dragging = false;
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      if (!this.dragging) this.hooks.setFollow(true);
    }, this.resumeMs);
    this.timers.add(timer);
  }

  dispose(): void {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
    this.dragging = false;
  }
}
