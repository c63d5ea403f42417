import { describe, expect, it } from "vitest";
import { mountedIndexes } from "./mountedRange";

describe("mountedIndexes", () => {
  it.each([
    // nothing kept: the visible part alone
    [[3, 4, 5], [null, undefined], 100, [3, 4, 5]],
    // a dragged card far above and a focused one far below stay, in list order
    [[40, 41, 42], [2, 97], 100, [2, 40, 41, 42, 97]],
    // a kept card inside the visible part is drawn once
    [[0, 1, 2], [1, 1], 10, [0, 1, 2]],
    // indexes past the list's end (a card hidden meanwhile) are left out
    [[0, 1], [5, -1], 3, [0, 1]],
  ])("%j keeping %j of %i", (inView, kept, count, expected) => {
    expect(mountedIndexes(inView, kept, count)).toEqual(expected);
  });
});
