import "./widgets.css";

// Shown while a page's list loads: a turning ring and a line naming what loads.
export function LoadingView({ text }: { text: string }) {
  return (
    <div className="tv-loading" role="status">
      <div className="tv-spinner" />
      <p className="tv-loading-text">{text}</p>
    </div>
  );
}
