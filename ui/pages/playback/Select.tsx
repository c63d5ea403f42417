// A drop-down list drawn by the page itself (the desktop web view otherwise draws a light
// native box whose light text cannot be read), with its arrow.
import type { SelectHTMLAttributes } from "react";

export function Select({ className, ...rest }: SelectHTMLAttributes<HTMLSelectElement>) {
  return (
    <span className={["pb-select", className].filter(Boolean).join(" ")}>
      <select {...rest} />
    </span>
  );
}
