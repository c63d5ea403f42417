import { describe, expect, it } from "vitest";
import {
  barBox,
  contentWidth,
  followScrollLeft,
  pointerTime,
  rulerTicks,
  trackWidth,
  ZOOM_START,
  zoomIn,
  zoomOut,
  zoomText,
} from "./geometry";

describe("track width", () => {
  it.each([
    [600, 4, 2400], // ten minutes at the start zoom
    [199, 4, 800], // shorter than 200 s: still 800
    [200, 4, 800],
    [201, 4, 804],
    [600, 0.5, 800],
    [600, 30, 18000],
  ])("%s s at zoom %s is %s wide", (duration, zoom, width) => {
    expect(trackWidth(duration, zoom)).toBe(width);
    expect(contentWidth(duration, zoom)).toBe(width + 140);
  });
});

describe("clip bars", () => {
  it.each([
    [10, 20, 4, { left: 40, width: 40 }],
    [10, 10.2, 4, { left: 40, width: 4 }], // 0.8 wide by length, drawn 4 wide
    [0, 1, 0.5, { left: 0, width: 4 }],
    [90, 91, 30, { left: 2700, width: 30 }],
  ])("%s–%s s at zoom %s", (start, end, zoom, box) => {
    expect(barBox(start, end, zoom)).toEqual(box);
  });
});

describe("ruler ticks", () => {
  it("ten minutes have 21 ticks, whole minutes brighter", () => {
    const ticks = rulerTicks(600);
    expect(ticks).toHaveLength(21);
    expect(ticks[0]).toEqual({ seconds: 0, wholeMinute: true });
    expect(ticks[1]).toEqual({ seconds: 30, wholeMinute: false });
    expect(ticks[20]).toEqual({ seconds: 600, wholeMinute: true });
    expect(ticks.filter((t) => t.wholeMinute).map((t) => t.seconds)).toEqual(
      [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10].map((m) => m * 60),
    );
  });

  it.each([
    [29, [0]],
    [30, [0, 30]],
    [89.9, [0, 30, 60]],
    [0, []],
    [Number.NaN, []],
    [Number.POSITIVE_INFINITY, []], // a stream of unknown length must not hang the page
  ])("%s s: ticks at %j", (duration, seconds) => {
    expect(rulerTicks(duration).map((t) => t.seconds)).toEqual(seconds);
  });
});

describe("zoom", () => {
  function steps(step: (z: number) => number, count: number): number[] {
    const out: number[] = [];
    let z = ZOOM_START;
    for (let i = 0; i < count; i++) {
      z = step(z);
      out.push(z);
    }
    return out;
  }

  it("zooms in 4 → 6 → 9 → 13.5 → 20.25 → 30 and stays at 30", () => {
    expect(steps(zoomIn, 6)).toEqual([6, 9, 13.5, 20.25, 30, 30]);
  });

  it("zooms out to 0.5 and stays there", () => {
    const out = steps(zoomOut, 7);
    expect(out.slice(0, 5).map((z) => z.toFixed(3))).toEqual([
      "2.667",
      "1.778",
      "1.185",
      "0.790",
      "0.527",
    ]);
    expect(out.slice(5)).toEqual([0.5, 0.5]);
  });

  it.each([
    [4, "4x"],
    [13.5, "14x"], // halves upwards
    [2.5, "3x"],
    [20.25, "20x"],
    [0.5, "1x"],
    [0.79, "1x"],
    [30, "30x"],
    [2.667, "3x"],
  ])("zoom %s reads %s", (zoom, text) => {
    expect(zoomText(zoom)).toBe(text);
  });
});

describe("follow mode scroll offset", () => {
  // Ten minutes at zoom 4: content 2540 wide, box 1000 wide.
  it.each([
    ["centres the play head", 300, 700],
    ["stops at the start", 10, 0],
    ["stops at the end", 600, 1540],
  ])("%s", (_name, time, offset) => {
    expect(followScrollLeft(time, 4, 1000, 2540)).toBe(offset);
  });

  it("does not scroll content narrower than the box", () => {
    expect(followScrollLeft(100, 4, 1000, 940)).toBe(0);
  });
});

describe("time from a pointer position", () => {
  // Scroll box left edge at window x 100; the track starts 140 further right.
  it.each([
    ["on the track", 100 + 140 + 40, 0, 4, 600, 10],
    ["scrolled sideways", 100 + 140, 400, 4, 600, 100],
    ["over the label column", 150, 0, 4, 600, 0],
    ["past the end of the video", 100 + 140 + 2000, 1000, 4, 600, 600],
    ["right of a short video's end", 100 + 140 + 700, 0, 4, 150, 150],
    ["at zoom 0.5", 100 + 140 + 50, 0, 0.5, 600, 100],
  ])("%s", (_name, pointerX, scrollLeft, zoom, duration, seconds) => {
    expect(pointerTime(pointerX, 100, scrollLeft, zoom, duration)).toBe(seconds);
  });

  it.each([0, Number.NaN])("cannot seek with duration %s", (duration) => {
    expect(pointerTime(400, 100, 0, 4, duration)).toBeNull();
  });
});
