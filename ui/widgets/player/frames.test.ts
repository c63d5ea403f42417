import { describe, expect, it } from "vitest";
import { clipTimeText } from "../../lib/timeText";
import {
  fasterSpeed,
  frameIndexAt,
  frameStart,
  frameStepTime,
  frameTimeText,
  jumpTime,
  SPEEDS,
  slowerSpeed,
} from "./frames";

const NTSC = 30000 / 1001;
const NTSC60 = 60000 / 1001;

describe("frame steps", () => {
  // Ten steps forward from the start, then ten back, land on consecutive frames and back at
  // frame 0, each step exactly one frame long, for every common rate.
  it.each([
    ["25", 25],
    ["29.97", NTSC],
    ["30", 30],
    ["50", 50],
    ["59.94", NTSC60],
  ])("%s fps: one frame per step, forward and back", (_name, fps) => {
    let time = 0;
    const seen: number[] = [];
    for (let i = 0; i < 10; i++) {
      const next = frameStepTime(time, fps, 1, 600);
      if (i > 0) expect(next - time).toBeCloseTo(1 / fps, 9);
      time = next;
      seen.push(frameIndexAt(time, fps));
    }
    expect(seen).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    for (let i = 0; i < 10; i++) time = frameStepTime(time, fps, -1, 600);
    expect(frameIndexAt(time, fps)).toBe(0);
  });

  it.each([
    // from, fps, direction → lands on, which a clip time text reads as
    [5, 25, 1, 5.04, "0:05.04"],
    [5.04, 25, -1, 5, "0:05.00"],
    [1.12, 25, 1, 1.16, "0:01.16"],
    [1.1, 30, 1, 1.1333, "0:01.13"],
    [1.17, 30, 1, 1.2, "0:01.20"],
    [2, 50, 1, 2.02, "0:02.02"],
    [59.98, 50, 1, 60, "1:00.00"],
  ])(
    "from %d at %d fps, %d frame lands on the frame's start, %d (%s)",
    (from, fps, dir, to, text) => {
      const landed = frameStepTime(from, fps, dir as 1 | -1, 600);
      expect(landed).toBeCloseTo(to, 3);
      expect(clipTimeText(landed)).toBe(text);
    },
  );

  it("writes every frame's start so that it reads as that frame and that time", () => {
    const wrong: string[] = [];
    for (const fps of [24, 25, 30, 50, NTSC, NTSC60]) {
      for (let index = 0; index < fps * 120; index++) {
        const start = frameStart(index, fps);
        const hundredths = Math.floor((index * 100) / fps + 1e-6);
        const text = `${Math.floor(hundredths / 6000)}:${String(Math.floor(hundredths / 100) % 60).padStart(2, "0")}.${String(hundredths % 100).padStart(2, "0")}`;
        if (
          Math.abs(start - index / fps) > 1e-9 ||
          frameIndexAt(start, fps) !== index ||
          clipTimeText(start) !== text
        ) {
          wrong.push(
            `${fps} fps frame ${index}: ${start} reads ${clipTimeText(start)}, not ${text}`,
          );
        }
      }
    }
    expect(wrong.slice(0, 5)).toEqual([]);
  });

  it("steps from a time between frames to the neighbouring frames", () => {
    // 1.013 s at 25 fps shows frame 25 (1.00–1.04).
    expect(frameIndexAt(frameStepTime(1.013, 25, 1, 600), 25)).toBe(26);
    expect(frameIndexAt(frameStepTime(1.013, 25, -1, 600), 25)).toBe(24);
    // A time written for a frame's start reads back as that frame, not the one before.
    expect(frameIndexAt(26 / 25, 25)).toBe(26);
    expect(frameIndexAt(1001 / 30000, NTSC)).toBe(1);
  });

  it("stops at the first and the last frame", () => {
    expect(frameStepTime(0, 25, -1, 10)).toBe(0);
    // 10 s at 25 fps: frames 0–249.
    const last = frameStepTime(9.99, 25, 1, 10);
    expect(frameIndexAt(last, 25)).toBe(249);
    expect(frameIndexAt(frameStepTime(last, 25, 1, 10), 25)).toBe(249);
    // No duration known yet: forward still steps.
    expect(frameIndexAt(frameStepTime(2, 25, 1, 0), 25)).toBe(51);
  });

  it("uses 25 fps for a rate that is not known", () => {
    expect(frameStepTime(0, 0, 1, 10)).toBe(0.04);
  });
});

describe("time to the frame", () => {
  it.each([
    [0, 25, "00:00.00"],
    [1.04, 25, "00:01.01"],
    [59.99, 25, "00:59.24"],
    [75.3, 25, "01:15.07"],
    [599.999, 50, "09:59.49"],
    [3599.5, 30, "59:59.15"],
    [3600, 25, "1:00:00.00"],
    [3725.52, 25, "1:02:05.13"],
    [36000, 25, "10:00:00.00"],
    // 29.97: the 30th frame of a second (index 29) is the last one
    [0.999, NTSC, "00:00.29"],
    [1 + 1001 / 30000, NTSC, "00:01.01"],
    [10.5, NTSC60, "00:10.29"],
    [-3, 25, "00:00.00"],
    [Number.NaN, 25, "00:00.00"],
  ])("%s s at %s fps reads %s", (time, fps, text) => {
    expect(frameTimeText(time, fps)).toBe(text);
  });
});

describe("speeds and jumps", () => {
  it("goes one speed down or up and stays at the ends", () => {
    expect(SPEEDS).toEqual([0.25, 0.5, 0.75, 1, 1.5, 2, 4]);
    expect(slowerSpeed(1)).toBe(0.75);
    expect(slowerSpeed(0.25)).toBe(0.25);
    expect(fasterSpeed(1)).toBe(1.5);
    expect(fasterSpeed(2)).toBe(4);
    expect(fasterSpeed(4)).toBe(4);
    // from a speed between the offered ones
    expect(slowerSpeed(1.2)).toBe(1);
    expect(fasterSpeed(1.2)).toBe(1.5);
  });

  it.each([
    [10, -5, 600, 5],
    [3, -5, 600, 0],
    [10, 1, 600, 11],
    [598, 5, 600, 600],
    [0, 5, 0, 0],
    [4, -1, 0, 3],
  ])("from %s by %s within %s lands on %s", (time, by, duration, expected) => {
    expect(jumpTime(time, by, duration)).toBe(expected);
  });
});
