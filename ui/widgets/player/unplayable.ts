// What a player says when its video cannot be played: a fixed first line and, once the file
// has been looked for, why.
import { fileExists as fileExistsInCore } from "../../native/commands";

export const CANNOT_PLAY = "This video cannot be played.";
export const FILE_MISSING = "The file is missing.";
export const NOT_SUPPORTED = "The file is not a supported video.";

export interface Unplayable {
  // The second line; null while the file is being looked for, or when that failed.
  reason: string | null;
}

// The reason from whether the file exists: a file that is there and still cannot be played is
// not a video the player can decode.
export const unplayableReason = (fileExists: boolean): string =>
  fileExists ? NOT_SUPPORTED : FILE_MISSING;

// The part of a video element watched here.
export interface WatchedPlayer extends EventTarget {
  readonly error: { code: number } | null;
  getAttribute(name: string): string | null;
}

export type FileExists = (path: string) => Promise<boolean>;

export const fileExists: FileExists = (path) => fileExistsInCore(path);

// Reports through `report` whether the player's current source cannot be played: a failure
// when the player gives up on it, null again as soon as it starts on a source. `pathOf` tells
// which file the failed source was. Answers a function that stops watching.
export function watchUnplayable(
  video: WatchedPlayer,
  pathOf: () => string | null,
  report: (state: Unplayable | null) => void,
  exists: FileExists = fileExists,
): () => void {
  let turn = 0;
  const onError = () => {
    // A player without a source (stopped on purpose) has nothing to tell.
    if (!video.error || !video.getAttribute("src")) return;
    const mine = ++turn;
    report({ reason: null });
    const path = pathOf();
    if (!path) return;
    exists(path).then(
      (found) => mine === turn && report({ reason: unplayableReason(found) }),
      (error) => console.error("File check error:", error),
    );
  };
  const onStart = () => {
    turn += 1;
    report(null);
  };
  video.addEventListener("error", onError);
  video.addEventListener("loadstart", onStart);
  video.addEventListener("emptied", onStart);
  return () => {
    turn += 1;
    video.removeEventListener("error", onError);
    video.removeEventListener("loadstart", onStart);
    video.removeEventListener("emptied", onStart);
  };
}
