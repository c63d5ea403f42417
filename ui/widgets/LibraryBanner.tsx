// The banner over every page while the team library's server cannot be reached, and while
// changes that failed to reach it wait to be retried.
import { useEffect, useState, useSyncExternalStore } from "react";
import { onTeamLibrary } from "../data/database";
import { failedWritesText, LOST_TEXT, libraryStatus } from "../data/libraryStatus";
import { onLibraryConnection } from "../native/commands";
import { Button } from "./Button";

export function LibraryBanner() {
  const status = useSyncExternalStore(libraryStatus.subscribe, libraryStatus.get);
  const [retrying, setRetrying] = useState(false);

  useEffect(
    () =>
      onTeamLibrary(() =>
        onLibraryConnection((event) => {
          if (event?.state === "lost") libraryStatus.lost(event.message || LOST_TEXT);
          else if (event?.state === "restored") libraryStatus.restored();
        }),
      ),
    [],
  );

  const failed = status.failedWrites.length;
  if (status.lost === null && failed === 0) return null;
  const retry = async () => {
    setRetrying(true);
    try {
      await libraryStatus.retryAll();
    } finally {
      setRetrying(false);
    }
  };
  return (
    <div className="tv-library-banner" role="alert" data-testid="library-banner">
      {status.lost !== null && (
        <p>
          <strong>{LOST_TEXT}</strong> {status.lost === LOST_TEXT ? "" : status.lost}
        </p>
      )}
      {failed > 0 && (
        <p>
          <strong>{failedWritesText(failed)}</strong>{" "}
          {status.failedWrites[0].error === status.lost ? "" : status.failedWrites[0].error}
          <span className="tv-library-banner-actions">
            <Button size="sm" disabled={retrying} onClick={retry}>
              Retry
            </Button>
            <Button size="sm" variant="secondary" onClick={() => libraryStatus.dismiss()}>
              Discard
            </Button>
          </span>
        </p>
      )}
    </div>
  );
}
