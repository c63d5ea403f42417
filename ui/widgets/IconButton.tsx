// A small square button holding only an icon, tinted by what it does: edit (blue) or
// delete (red). Its label is the tooltip and the accessible name.
import type { ReactNode } from "react";
import "./widgets.css";

export interface IconButtonProps {
  tone: "edit" | "delete";
  // "md": 32 px, borderless (cards and tables of the library pages); "sm": 28 × 26 px with a
  // border (the analysis page's clip cards).
  size?: "md" | "sm";
  label: string;
  onClick: () => void;
  className?: string;
  children: ReactNode;
}

export function IconButton({
  tone,
  size = "md",
  label,
  onClick,
  className,
  children,
}: IconButtonProps) {
  const classes = [
    "tv-icon-button",
    `tv-icon-button--${tone}`,
    `tv-icon-button--${size}`,
    className,
  ]
    .filter(Boolean)
    .join(" ");
  return (
    <button type="button" className={classes} title={label} aria-label={label} onClick={onClick}>
      {children}
    </button>
  );
}
