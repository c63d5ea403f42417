// The bar across the top: back to where the user came from, the video's name and, at the
// right, the page's file actions.
import type { ReactNode } from "react";
import { BackButton } from "../../widgets/PageFrame";

export function TopBar({
  title,
  onBack,
  children,
}: {
  title: string;
  onBack: () => void;
  children?: ReactNode;
}) {
  return (
    <header className="an-top-bar">
      <BackButton label="Back to Competition" onClick={onBack} />
      <h1 className="an-title" data-testid="video-title">
        {title}
      </h1>
      {children}
    </header>
  );
}
