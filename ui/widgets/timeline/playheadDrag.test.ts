import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PlayheadDrag } from "./playheadDrag";

describe("PlayheadDrag", () => {
  let follow: boolean[];
  let seeks: number[];
  let drag: PlayheadDrag;

  beforeEach(() => {
    vi.useFakeTimers();
    follow = [];
    seeks = [];
    drag = new PlayheadDrag({
      setFollow: (on) => follow.push(on),
      seekAt: (x) => seeks.push(x),
    });
  });
  afterEach(() => {
    drag.dispose();
    vi.useRealTimers();
  });

  it("seeks on every move while dragging, and only then", () => {
    drag.move(10);
    drag.press();
    drag.move(20);
    drag.move(-50); // outside the timeline too
    drag.release();
    drag.move(30);
    expect(seeks).toEqual([20, -50]);
    expect(follow).toEqual([false]);
  });

  it("turns follow mode back on one second after the release", () => {
    drag.press();
    drag.release();
    vi.advanceTimersByTime(999);
    expect(follow).toEqual([false]);
    vi.advanceTimersByTime(1);
    expect(follow).toEqual([false, true]);
  });

  it("schedules follow mode on every release, also without a drag", () => {
    drag.release();
    vi.advanceTimersByTime(1000);
    expect(follow).toEqual([true]);
  });

  it("leaves follow mode off while a new drag runs past an earlier release's second", () => {
    drag.press();
    drag.release();
    vi.advanceTimersByTime(500);
    drag.press();
    vi.advanceTimersByTime(800); // the first release's second is over
    expect(follow).toEqual([false, false]);
    expect(drag.isDragging).toBe(true);
    drag.release();
    vi.advanceTimersByTime(1000);
    expect(follow).toEqual([false, false, true]);
  });

  it("drops pending releases when disposed", () => {
    drag.release();
    drag.dispose();
    vi.advanceTimersByTime(2000);
    expect(follow).toEqual([]);
  });
});
