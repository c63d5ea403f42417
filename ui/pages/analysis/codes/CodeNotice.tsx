// The short note a code press leaves ("Attack 12:04–12:14 · Ctrl+Z to undo"): shown over the
// page without taking the focus or the pointer, gone after a few seconds.
import { useEffect, useState } from "react";
import type { Notice } from "./useCodes";
import "./codes.css";

const SHOWN_MS = 4000;

export function CodeNotice({ notice }: { notice: Notice | null }) {
  const [shown, setShown] = useState<Notice | null>(null);
  useEffect(() => {
    if (!notice) return;
    setShown(notice);
    const timer = setTimeout(() => setShown(null), SHOWN_MS);
    return () => clearTimeout(timer);
  }, [notice]);
  return (
    <div className="an-code-notice-box" role="status" aria-live="polite">
      {shown ? (
        <div className="an-code-notice" data-testid="code-notice" key={shown.serial}>
          {shown.text}
        </div>
      ) : null}
    </div>
  );
}
