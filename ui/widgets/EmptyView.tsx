import type { ComponentType, ReactNode } from "react";
import { Button } from "./Button";
import type { IconProps } from "./icons";
import "./widgets.css";

export interface EmptyViewProps {
  // An outline icon component; drawn 64 px in #64748B.
  icon?: ComponentType<IconProps>;
  heading: string;
  text: string;
  actionLabel?: string;
  actionIcon?: ReactNode;
  onAction?: () => void;
}

// Shown when a loaded list is empty.
export function EmptyView({
  icon: Icon,
  heading,
  text,
  actionLabel,
  actionIcon,
  onAction,
}: EmptyViewProps) {
  return (
    <div className="tv-empty">
      {Icon && <Icon size={64} strokeWidth={1.5} />}
      <h3 className="tv-empty-heading">{heading}</h3>
      <p className="tv-empty-text">{text}</p>
      {actionLabel && (
        <Button variant="primary" icon={actionIcon} onClick={onAction}>
          {actionLabel}
        </Button>
      )}
    </div>
  );
}
