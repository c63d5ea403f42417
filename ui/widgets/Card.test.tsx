// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Card } from "./Card";

afterEach(cleanup);

describe("Card", () => {
  it("with a click action: a button reached by Tab, opened by click, Enter or Space", () => {
    const onClick = vi.fn();
    render(
      <Card hoverable onClick={onClick}>
        Semi Final
      </Card>,
    );
    const card = screen.getByRole("button", { name: "Semi Final" });
    expect(card.tabIndex).toBe(0);
    fireEvent.click(card);
    fireEvent.keyDown(card, { key: "Enter" });
    fireEvent.keyDown(card, { key: " " });
    fireEvent.keyDown(card, { key: "a" });
    expect(onClick).toHaveBeenCalledTimes(3);
  });

  it("leaves the keys of its own fields and buttons to them", () => {
    const onClick = vi.fn();
    const onSave = vi.fn();
    render(
      <Card onClick={onClick}>
        <input aria-label="Video name" />
        <button type="button" onClick={onSave}>
          Save
        </button>
      </Card>,
    );
    fireEvent.keyDown(screen.getByRole("textbox"), { key: "Enter" });
    fireEvent.keyDown(screen.getByRole("textbox"), { key: " " });
    fireEvent.click(screen.getByText("Save"));
    expect(onSave).toHaveBeenCalledTimes(1);
    // The inner button's click bubbles to the card like any click inside it.
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it("without a click action: a plain panel, not a button", () => {
    render(
      <Card hoverable data-testid="plain">
        Total Videos
      </Card>,
    );
    expect(screen.queryByRole("button")).toBeNull();
    expect(screen.getByTestId("plain").getAttribute("tabindex")).toBeNull();
  });
});
