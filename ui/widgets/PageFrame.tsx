// The frame of the library pages: background with two glows, a header row (back button or
// logo, title block, action buttons) and the content inset 32 px from the window's edges.
import type { ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import { ArrowLeftIcon } from "./icons";
import "./widgets.css";

export interface BackTarget {
  label: string;
  // A route to open, or an action of the page's own.
  to?: string;
  onClick?: () => void;
}

export interface PageFrameProps {
  title?: ReactNode;
  subtitle?: ReactNode;
  back?: BackTarget;
  // Shown where the back button would be (the projects page's logo).
  leading?: ReactNode;
  // The page's buttons at the right of the header, 12 px apart.
  actions?: ReactNode;
  children?: ReactNode;
}

export function PageFrame({ title, subtitle, back, leading, actions, children }: PageFrameProps) {
  return (
    <div className="tv-page">
      <div className="tv-page-glows" aria-hidden="true" />
      <div className="tv-page-content">
        <header className="tv-page-header">
          <div className="tv-page-header-left">
            {back && <BackButton {...back} />}
            {leading}
            <TitleBlock title={title} subtitle={subtitle} />
          </div>
          {actions && <div className="tv-page-actions">{actions}</div>}
        </header>
        {children}
      </div>
    </div>
  );
}

export function BackButton({ label, to, onClick }: BackTarget) {
  const navigate = useNavigate();
  const go = () => {
    if (onClick) onClick();
    else if (to !== undefined) navigate(to);
  };
  return (
    <button type="button" className="tv-back-button" onClick={go}>
      <ArrowLeftIcon size={16} />
      {label}
    </button>
  );
}

export function TitleBlock({ title, subtitle }: { title?: ReactNode; subtitle?: ReactNode }) {
  const whole = (text: ReactNode) => (typeof text === "string" && text ? text : undefined);
  return (
    <div className="tv-title-block">
      <h1 className="tv-title" title={whole(title)}>
        {title}
      </h1>
      {subtitle ? (
        <p className="tv-subtitle" title={whole(subtitle)}>
          {subtitle}
        </p>
      ) : null}
    </div>
  );
}
