// A drop-down list drawn by the page itself, with an arrow of its own: the desktop web view
// would otherwise draw the system's light box, whose text cannot be read on the dark pages.
import type { SelectHTMLAttributes } from "react";
import "./widgets.css";

export interface SelectProps extends SelectHTMLAttributes<HTMLSelectElement> {
  // Classes of the box around the list (its size and place in the page's layout); the list
  // itself takes `className` (its field look).
  boxClassName?: string;
}

export function Select({ boxClassName, className, ...rest }: SelectProps) {
  return (
    <span className={["tv-select", boxClassName].filter(Boolean).join(" ")}>
      <select className={["tv-select-list", className].filter(Boolean).join(" ")} {...rest} />
    </span>
  );
}
