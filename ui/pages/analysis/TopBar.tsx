// The bar across the top: back to where the user came from, and the video's name.
import { ArrowLeftIcon } from "../../widgets/icons";

export function TopBar({ title, onBack }: { title: string; onBack: () => void }) {
  return (
    <header className="an-top-bar">
      <button type="button" className="tv-back-button" onClick={onBack}>
        <ArrowLeftIcon size={16} />
        Back to Competition
      </button>
      <h1 className="an-title" data-testid="video-title">
        {title}
      </h1>
    </header>
  );
}
