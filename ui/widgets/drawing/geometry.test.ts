import { describe, expect, it } from "vitest";
import { pageToPicture, pictureToPage, resizeShape, shapeAt, shapeBounds } from "./geometry";
import { add, clear, redo, removeSelected, startHistory, undo } from "./history";
import type { Shape } from "./shapes";

describe("picture coordinates on the page", () => {
  // An element at (100, 50) on the page.
  it.each([
    // A wide frame in a taller element: bars above and below (letterboxed).
    [
      "letterboxed 16:9 in 800×600",
      { w: 800, h: 600 },
      { width: 1920, height: 1080 },
      { x: 100, y: 125 },
      { x: 900, y: 575 },
    ],
    // A narrow frame in a wider element: bars at the sides (pillarboxed).
    [
      "pillarboxed 4:3 in 1600×900",
      { w: 1600, h: 900 },
      { width: 640, height: 480 },
      { x: 300, y: 50 },
      { x: 1500, y: 950 },
    ],
    [
      "exact fit",
      { w: 1280, h: 720 },
      { width: 1920, height: 1080 },
      { x: 100, y: 50 },
      { x: 1380, y: 770 },
    ],
    // The frame's size not known yet: the whole element.
    [
      "no frame yet",
      { w: 400, h: 300 },
      { width: 0, height: 0 },
      { x: 100, y: 50 },
      { x: 500, y: 350 },
    ],
  ])(
    "%s: corners land on the picture's corners and back",
    (_, size, frame, topLeft, bottomRight) => {
      const element = { x: 100, y: 50, width: size.w, height: size.h };
      expect(pictureToPage(element, frame, { x: 0, y: 0 })).toEqual(topLeft);
      expect(pictureToPage(element, frame, { x: 1, y: 1 })).toEqual(bottomRight);
      expect(pageToPicture(element, frame, topLeft)).toEqual({ x: 0, y: 0 });
      expect(pageToPicture(element, frame, bottomRight)).toEqual({ x: 1, y: 1 });
      const middle = pageToPicture(element, frame, { x: 100 + size.w / 2, y: 50 + size.h / 2 });
      expect(middle).toEqual({ x: 0.5, y: 0.5 });
    },
  );

  it("a point in a bar lies outside 0–1", () => {
    const element = { x: 0, y: 0, width: 800, height: 600 };
    const above = pageToPicture(element, { width: 1920, height: 1080 }, { x: 400, y: 10 });
    expect(above.y).toBeLessThan(0);
  });
});

const noText = () => 0;
const arrow: Shape = {
  id: "a",
  kind: "arrow",
  color: "#FFFFFF",
  width: "thin",
  from: { x: 0.1, y: 0.1 },
  to: { x: 0.5, y: 0.5 },
};
const ring: Shape = {
  id: "r",
  kind: "ellipse",
  color: "#FFFFFF",
  width: "thin",
  box: { x: 0.6, y: 0.6, w: 0.2, h: 0.2 },
};

describe("shapes", () => {
  it("finds the topmost shape under the pointer within a few pixels of a stroke", () => {
    const size = { width: 1000, height: 500 };
    expect(shapeAt([arrow, ring], { x: 0.3, y: 0.306 }, size, 6, noText)?.id).toBe("a");
    expect(shapeAt([arrow, ring], { x: 0.3, y: 0.35 }, size, 6, noText)).toBeNull();
    expect(shapeAt([arrow, ring], { x: 0.7, y: 0.7 }, size, 6, noText)?.id).toBe("r");
  });

  it("resizes from a corner with the opposite corner fixed", () => {
    const bounds = shapeBounds(ring, noText);
    const bigger = resizeShape(ring, bounds, "se", { x: 1, y: 1 });
    expect(bigger.kind === "ellipse" && bigger.box).toEqual({ x: 0.6, y: 0.6, w: 0.4, h: 0.4 });
    const longer = resizeShape(arrow, shapeBounds(arrow, noText), "nw", { x: 0, y: 0.3 });
    expect(longer.kind === "arrow" && [longer.from, longer.to]).toEqual([
      { x: 0, y: 0.3 },
      { x: 0.5, y: 0.5 },
    ]);
  });

  it("undoes and redoes each change; a change after undo forgets the undone steps", () => {
    let h = add(add(startHistory([]), arrow), ring);
    expect(h.selected).toBe("r");
    h = removeSelected(h);
    expect(h.shapes).toEqual([arrow]);
    h = undo(undo(h));
    expect(h.shapes).toEqual([arrow]);
    h = redo(h);
    expect(h.shapes).toEqual([arrow, ring]);
    h = clear(undo(h));
    expect(h.shapes).toEqual([]);
    expect(redo(h)).toBe(h);
    expect(undo(h).shapes).toEqual([arrow]);
  });
});
