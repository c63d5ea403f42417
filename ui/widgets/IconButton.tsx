// A small square button holding only an icon, tinted by what it does: edit (blue) or
// delete (red). Its label is the tooltip and the accessible name.
import type { ReactNode } from "react";
import "./widgets.css";

export interface IconButtonProps {
  tone: "edit" | "delete";
  label: string;
  onClick: () => void;
  children: ReactNode;
}

export function IconButton({ tone, label, onClick, children }: IconButtonProps) {
  return (
    <button
      type="button"
      className={`tv-icon-button tv-icon-button--${tone}`}
      title={label}
      aria-label={label}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
