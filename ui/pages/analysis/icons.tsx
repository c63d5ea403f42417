// Small outline icons of the clip cards that the shared set does not have.
import type { IconProps } from "../../widgets/icons";

// A bar with a triangle pointing at it: back to the clip's start.
export function GoToStartIcon({ size = 14, ...rest }: IconProps) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      {...rest}
    >
      <path d="M6 5v14" />
      <path d="M18 5 9 12l9 7z" />
    </svg>
  );
}

export function ChevronDownIcon({ size = 12, ...rest }: IconProps) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2.5}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      {...rest}
    >
      <path d="m6 9 6 6 6-6" />
    </svg>
  );
}
