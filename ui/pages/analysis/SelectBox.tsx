// A drop-down list drawn like the page's fields in every web view (the desktop web view would
// otherwise draw it in the system's light theme), with an arrow of its own.
import type { SelectHTMLAttributes } from "react";

export function SelectBox({ className, ...rest }: SelectHTMLAttributes<HTMLSelectElement>) {
  return (
    <span className={className ? `an-select ${className}` : "an-select"}>
      <select className="an-input" {...rest} />
    </span>
  );
}
