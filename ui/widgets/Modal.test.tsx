// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Modal, type ModalProps } from "./Modal";

afterEach(cleanup);

function open(props: Partial<ModalProps> = {}) {
  const onClose = vi.fn();
  const onConfirm = vi.fn();
  const onOuterClick = vi.fn();
  const view = render(
    // biome-ignore lint/a11y/useKeyWithClickEvents lint/a11y/noStaticElementInteractions: records clicks that reach the caller
    <div onClick={onOuterClick}>
      <Modal
        isOpen
        onClose={onClose}
        title="Create New Competition"
        onConfirm={onConfirm}
        {...props}
      >
        <label>
          Name
          <input />
        </label>
      </Modal>
    </div>,
  );
  return { onClose, onConfirm, onOuterClick, view };
}

describe("Modal", () => {
  it("shows nothing while closed, and Escape then does nothing", () => {
    const { onClose } = open({ isOpen: false });
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();
  });

  it.each<[string, () => void]>([
    ["Escape anywhere in the window", () => fireEvent.keyDown(window, { key: "Escape" })],
    [
      "Escape in its field",
      () => fireEvent.keyDown(screen.getByRole("textbox"), { key: "Escape" }),
    ],
    [
      "a click on the overlay",
      () => {
        const overlay = screen.getByTestId("modal-overlay");
        fireEvent.mouseDown(overlay);
        fireEvent.click(overlay);
      },
    ],
    ["✕", () => fireEvent.click(screen.getByRole("button", { name: "Close" }))],
    ["the cancel button", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" }))],
  ])("closes on %s", (_what, act) => {
    const { onClose, onConfirm } = open();
    act();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("never closes from inside: clicks, confirming, or a selection dragged out onto the overlay", () => {
    const { onClose, onConfirm, onOuterClick } = open({ confirmLabel: "Create" });
    fireEvent.click(screen.getByRole("textbox"));
    fireEvent.click(screen.getByRole("heading"));
    fireEvent.click(screen.getByRole("button", { name: "Create" }));
    // A press that began in the field and ended on the overlay.
    fireEvent.mouseDown(screen.getByRole("textbox"));
    fireEvent.click(screen.getByTestId("modal-overlay"));
    expect(onClose).not.toHaveBeenCalled();
    expect(onConfirm).toHaveBeenCalledTimes(1);
    // The dialog lives in a portal: its clicks do not reach the caller's elements either.
    expect(onOuterClick).not.toHaveBeenCalled();
  });

  it("has a footer with its labels only when it has a confirm action", () => {
    open({ confirmLabel: "Save", cancelLabel: "Keep" });
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(["✕", "Keep", "Save"]);
    cleanup();
    open({ onConfirm: undefined });
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(["✕"]);
    cleanup();
    open();
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual([
      "✕",
      "Cancel",
      "Confirm",
    ]);
  });

  it("stops listening for Escape once closed", () => {
    const { onClose, view } = open();
    view.rerender(<Modal isOpen={false} onClose={onClose} title="x" />);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();
  });
});
