import type { ButtonHTMLAttributes, MouseEvent, ReactNode } from "react";
import "./widgets.css";

export type ButtonVariant = "primary" | "secondary";
export type ButtonSize = "sm" | "md" | "lg";

export interface ButtonProps
  extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "type" | "children"> {
  children?: ReactNode;
  variant?: ButtonVariant;
  size?: ButtonSize;
  // Shown before the label, 8 px from it.
  icon?: ReactNode;
  type?: "button" | "submit" | "reset";
}

// A disabled button is drawn at half opacity, keeps its colours under the pointer and
// ignores clicks.
export function Button({
  children,
  variant = "primary",
  size = "md",
  icon,
  disabled = false,
  onClick,
  className,
  type = "button",
  ...rest
}: ButtonProps) {
  const classes = ["tv-button", `tv-button--${variant}`, `tv-button--${size}`, className]
    .filter(Boolean)
    .join(" ");
  const click = (event: MouseEvent<HTMLButtonElement>) => {
    if (disabled) return;
    onClick?.(event);
  };
  return (
    <button {...rest} type={type} className={classes} disabled={disabled} onClick={click}>
      {icon}
      {children}
    </button>
  );
}
