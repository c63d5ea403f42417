import type { HTMLAttributes, KeyboardEvent, ReactNode } from "react";
import "./widgets.css";

export interface CardProps extends HTMLAttributes<HTMLDivElement> {
  children?: ReactNode;
  // Rises by 2 px with a blue border while the pointer is over it.
  hoverable?: boolean;
}

// A panel. The pointer shows a hand only when the card has a click action; such a card can
// also be reached with Tab and opened with Enter or Space.
export function Card({ children, hoverable = false, onClick, className, ...rest }: CardProps) {
  const classes = [
    "tv-card",
    hoverable && "tv-card--hoverable",
    onClick && "tv-card--clickable",
    className,
  ]
    .filter(Boolean)
    .join(" ");
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    // Keys typed into the card's own fields and buttons are theirs.
    if (event.target !== event.currentTarget) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      event.currentTarget.click();
    }
  };
  if (!onClick) {
    return (
      <div {...rest} className={classes}>
        {children}
      </div>
    );
  }
  return (
    // biome-ignore lint/a11y/useSemanticElements: a card holds buttons of its own, which a <button> may not
    <div
      role="button"
      tabIndex={0}
      {...rest}
      className={classes}
      onClick={onClick}
      onKeyDown={onKeyDown}
    >
      {children}
    </div>
  );
}
