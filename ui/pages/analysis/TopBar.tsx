// The bar across the top: back to where the user came from, and the video's name.
import { BackButton } from "../../widgets/PageFrame";

export function TopBar({ title, onBack }: { title: string; onBack: () => void }) {
  return (
    <header className="an-top-bar">
      <BackButton label="Back to Competition" onClick={onBack} />
      <h1 className="an-title" data-testid="video-title">
        {title}
      </h1>
    </header>
  );
}
