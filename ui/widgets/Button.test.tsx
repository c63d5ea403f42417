// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Button } from "./Button";
import { PlusIcon } from "./icons";

afterEach(cleanup);

describe("Button", () => {
  it("shows its icon before its label and never submits the form it stands in", () => {
    const onSubmit = vi.fn((event: { preventDefault(): void }) => event.preventDefault());
    const onClick = vi.fn();
    render(
      <form onSubmit={onSubmit}>
        <Button icon={<PlusIcon />} onClick={onClick}>
          New Competition
        </Button>
      </form>,
    );
    const button = screen.getByRole("button", { name: "New Competition" });
    expect(button.firstElementChild?.tagName.toLowerCase()).toBe("svg");
    fireEvent.click(button);
    expect(onClick).toHaveBeenCalledTimes(1);
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it("ignores clicks while disabled, also a click dispatched at it", () => {
    const onClick = vi.fn();
    render(
      <Button variant="secondary" disabled onClick={onClick}>
        Export MP4
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Export MP4" });
    expect(button).toHaveProperty("disabled", true);
    fireEvent.click(button);
    button.dispatchEvent(new MouseEvent("click", { bubbles: true }));
    expect(onClick).not.toHaveBeenCalled();
  });
});
