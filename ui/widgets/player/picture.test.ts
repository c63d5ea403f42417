import { describe, expect, it } from "vitest";
import { pictureRect, toElement, toPicture } from "./picture";

describe("pictureRect", () => {
  it.each([
    // element, frame → picture
    ["same shape", [640, 360], [1920, 1080], [0, 0, 640, 360]],
    ["bars above and below", [640, 480], [1920, 1080], [0, 60, 640, 360]],
    ["bars at the sides", [800, 360], [640, 360], [80, 0, 640, 360]],
    ["a small frame is drawn larger", [400, 400], [100, 50], [0, 100, 400, 200]],
    ["no frame size yet: the whole element", [640, 360], [0, 0], [0, 0, 640, 360]],
    ["an element not laid out", [0, 0], [1920, 1080], [0, 0, 0, 0]],
  ])("%s", (_, [ew, eh], [fw, fh], [x, y, width, height]) => {
    expect(pictureRect({ width: ew, height: eh }, { width: fw, height: fh })).toEqual({
      x,
      y,
      width,
      height,
    });
  });

  it("turns picture coordinates into element pixels and back", () => {
    const rect = pictureRect({ width: 640, height: 480 }, { width: 16, height: 9 });
    expect(toElement(rect, { x: 0, y: 0 })).toEqual({ x: 0, y: 60 });
    expect(toElement(rect, { x: 1, y: 1 })).toEqual({ x: 640, y: 420 });
    expect(toPicture(rect, { x: 320, y: 240 })).toEqual({ x: 0.5, y: 0.5 });
  });
});
