// Simple outline icons drawn with the current text colour.
import type { ReactNode, SVGProps } from "react";

export interface IconProps extends Omit<SVGProps<SVGSVGElement>, "children"> {
  size?: number;
  strokeWidth?: number;
}

function Outline({
  size = 16,
  strokeWidth = 2,
  children,
  ...rest
}: IconProps & { children: ReactNode }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      {...rest}
    >
      {children}
    </svg>
  );
}

export function ArrowLeftIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M19 12H5" />
      <path d="M12 19l-7-7 7-7" />
    </Outline>
  );
}

// A film frame with a play triangle: videos.
export function FilmIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <rect x="2" y="4" width="20" height="16" rx="2" />
      <path d="M6 4v16M18 4v16" />
      <path d="M10.5 9.5v5l4-2.5z" />
    </Outline>
  );
}

// A square with two dots: clip types.
export function ClipTypeIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <rect x="3" y="3" width="18" height="18" rx="3" />
      <circle cx="9" cy="12" r="1.5" />
      <circle cx="15" cy="12" r="1.5" />
    </Outline>
  );
}

export function CalendarIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <rect x="3" y="5" width="18" height="16" rx="2" />
      <path d="M16 3v4M8 3v4M3 10h18" />
    </Outline>
  );
}

export function ClockIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <circle cx="12" cy="12" r="9" />
      <path d="M12 7v5l3 2" />
    </Outline>
  );
}

export function PencilIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4z" />
    </Outline>
  );
}

export function BinIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M3 6h18" />
      <path d="M8 6V4h8v2" />
      <path d="M19 6l-1 14H6L5 6" />
      <path d="M10 11v6M14 11v6" />
    </Outline>
  );
}

export function PlusIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M12 5v14M5 12h14" />
    </Outline>
  );
}

export function LinkIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M10 13a5 5 0 0 0 7.5.5l3-3a5 5 0 0 0-7-7l-1.7 1.7" />
      <path d="M14 11a5 5 0 0 0-7.5-.5l-3 3a5 5 0 0 0 7 7l1.7-1.7" />
    </Outline>
  );
}

export function TickIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M20 6L9 17l-5-5" />
    </Outline>
  );
}

export function PlayIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M6 4l14 8-14 8z" />
    </Outline>
  );
}

export function HouseIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M3 10.5L12 3l9 7.5" />
      <path d="M5 9v11h14V9" />
      <path d="M10 20v-6h4v6" />
    </Outline>
  );
}

export function SunburstIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <circle cx="12" cy="12" r="4" />
      <path d="M12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4" />
    </Outline>
  );
}

export function DownloadIcon(props: IconProps) {
  return (
    <Outline {...props}>
      <path d="M12 3v12" />
      <path d="M7 10l5 5 5-5" />
      <path d="M4 21h16" />
    </Outline>
  );
}

// A bar with a triangle pointing at it: back to a clip's start.
export function GoToStartIcon({ size = 14, ...props }: IconProps) {
  return (
    <Outline size={size} {...props}>
      <path d="M6 5v14" />
      <path d="M18 5 9 12l9 7z" />
    </Outline>
  );
}

// A down arrow for a panel that opens below its button.
export function ChevronDownIcon({ size = 12, strokeWidth = 2.5, ...props }: IconProps) {
  return (
    <Outline size={size} strokeWidth={strokeWidth} {...props}>
      <path d="m6 9 6 6 6-6" />
    </Outline>
  );
}
