// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TaggingBar } from "./TaggingBar";
import type { Tagging } from "./useTagging";

afterEach(cleanup);

describe("TaggingBar", () => {
  it("names its sign-only buttons by what they do, with the tooltip that gives the key", () => {
    const tagging: Tagging = {
      start: null,
      end: null,
      note: "",
      clipTypeId: 1,
      markStart: vi.fn(),
      markEnd: vi.fn(),
      setNote: vi.fn(),
      setClipTypeId: vi.fn(),
      save: vi.fn(),
    };
    render(<TaggingBar clipTypes={[{ id: 1, name: "Attack", sort_order: 1 }]} tagging={tagging} />);
    for (const [name, title, action] of [
      ["Mark start", "START (S)", tagging.markStart],
      ["Mark end", "END (E)", tagging.markEnd],
      ["Save clip", "Save Clip (⌘S / Ctrl+S)", tagging.save],
    ] as const) {
      const button = screen.getByRole("button", { name });
      expect(button.getAttribute("title")).toBe(title);
      fireEvent.click(button);
      expect(action).toHaveBeenCalledTimes(1);
    }
  });
});
