import type { ReactNode } from "react";
import "./widgets.css";

export interface CardGridProps {
  children?: ReactNode;
  // Each column is at least this wide; the columns share the rest of the width equally.
  minColumnWidth?: number;
  gap?: number;
  className?: string;
}

export function CardGrid({ children, minColumnWidth = 340, gap = 20, className }: CardGridProps) {
  return (
    <div
      className={["tv-card-grid", className].filter(Boolean).join(" ")}
      style={{ gridTemplateColumns: `repeat(auto-fill, minmax(${minColumnWidth}px, 1fr))`, gap }}
    >
      {children}
    </div>
  );
}
