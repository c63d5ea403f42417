import { describe, expect, it } from "vitest";
import { paintSizeFor } from "./picture";

describe("paintSizeFor", () => {
  it.each([
    ["the source's size at the source quality", { width: 1920, height: 1080 }, null, "1920x1080"],
    [
      "scaled down to the quality's height, its shape kept",
      { width: 1920, height: 1080 },
      720,
      "1280x720",
    ],
    ["never larger than the source", { width: 640, height: 360 }, 1080, "640x360"],
    ["an even width", { width: 1000, height: 750 }, 720, "960x720"],
    ["full HD when the source's size is not known", null, null, "1920x1080"],
    ["full HD scaled when the size is not known", null, 720, "1280x720"],
  ])("%s", (_, source, height, expected) => {
    const size = paintSizeFor(source, height);
    expect(`${size.width}x${size.height}`).toBe(expected);
  });
});
