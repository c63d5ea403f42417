import { type MouseEvent, type ReactNode, useEffect, useId, useRef } from "react";
import { createPortal } from "react-dom";
import { Button } from "./Button";
import "./widgets.css";

export interface ModalProps {
  isOpen: boolean;
  onClose: () => void;
  title: ReactNode;
  children?: ReactNode;
  // Without a confirm action the dialog has no footer.
  onConfirm?: () => void;
  confirmLabel?: string;
  cancelLabel?: string;
}

// An overlay dialog. It closes on Escape anywhere in the window, on a click on the overlay,
// on "✕" and on the cancel button; clicks inside the panel never close it, and confirming
// leaves closing to the caller (so a refused input stays in the dialog).
export function Modal({
  isOpen,
  onClose,
  title,
  children,
  onConfirm,
  confirmLabel = "Confirm",
  cancelLabel = "Cancel",
}: ModalProps) {
  const titleId = useId();
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  // Only a press that also began on the overlay closes: a text selection dragged out of the
  // panel must not throw the dialog away.
  const pressedOnOverlay = useRef(false);

  useEffect(() => {
    if (!isOpen) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") closeRef.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [isOpen]);

  if (!isOpen) return null;

  const onOverlayDown = (event: MouseEvent) => {
    pressedOnOverlay.current = event.target === event.currentTarget;
  };
  const onOverlayClick = (event: MouseEvent) => {
    // The dialog lives in a portal; keep its clicks from reaching the caller's elements.
    event.stopPropagation();
    if (event.target === event.currentTarget && pressedOnOverlay.current) onClose();
    pressedOnOverlay.current = false;
  };

  return createPortal(
    // biome-ignore lint/a11y/useKeyWithClickEvents lint/a11y/noStaticElementInteractions: Escape is handled on the window
    <div
      className="tv-modal-overlay"
      data-testid="modal-overlay"
      onMouseDown={onOverlayDown}
      onClick={onOverlayClick}
    >
      {/* biome-ignore lint/a11y/useKeyWithClickEvents: the panel only stops clicks from reaching the overlay */}
      <div
        className="tv-modal"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onClick={(event) => event.stopPropagation()}
      >
        <div className="tv-modal-header">
          <h2 className="tv-modal-title" id={titleId}>
            {title}
          </h2>
          <button type="button" className="tv-modal-close" aria-label="Close" onClick={onClose}>
            ✕
          </button>
        </div>
        <div className="tv-modal-body">{children}</div>
        {onConfirm && (
          <div className="tv-modal-footer">
            <Button variant="secondary" onClick={onClose}>
              {cancelLabel}
            </Button>
            <Button variant="primary" onClick={onConfirm}>
              {confirmLabel}
            </Button>
          </div>
        )}
      </div>
    </div>,
    document.body,
  );
}
