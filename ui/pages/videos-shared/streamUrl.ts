// From a stored video to what its player plays: the bookmark turned back into the file's
// path (a video without one plays from its path), then the stream URL the core gives for it.
// Every page that plays a video goes this way; each words its failures itself.
import {
  bridge,
  getVideoStreamUrl,
  resolveSecurityBookmark,
  type Transport,
} from "../../native/commands";
import { messageBox } from "../../widgets/dialogs";

// The calls to the core and the ways of telling the user, replaceable in tests.
export interface CoreDeps {
  call: Transport;
  notify: (message: string) => void;
  log: (label: string, error: unknown) => void;
}

export const defaultCoreDeps: CoreDeps = {
  call: bridge,
  notify: messageBox,
  log: (label, error) => console.error(label, error),
};

// A stored video's file: its path, and the bookmark that restores access to it, if any.
export interface VideoFile {
  path: string;
  bookmark: string | null;
}

// The file's path: `path` itself without a bookmark, else what the bookmark resolves to. A
// bookmark that cannot be resolved is logged ("Bookmark çözülemedi:" is the application's
// fixed log label) and told with `bookmarkLost`; the promise then fails with the core's error.
export async function videoFilePath(
  video: VideoFile,
  bookmarkLost: string,
  deps: CoreDeps = defaultCoreDeps,
): Promise<string> {
  if (!video.bookmark) return video.path;
  try {
    return await resolveSecurityBookmark(video.bookmark, deps.call);
  } catch (error) {
    deps.log("Bookmark çözülemedi:", error);
    deps.notify(bookmarkLost);
    throw error;
  }
}

// The URL under which the stream server serves the file.
export async function streamUrlOf(path: string, deps: CoreDeps = defaultCoreDeps): Promise<string> {
  return getVideoStreamUrl(path, deps.call);
}

// How a page words a failure to play a stored video.
export interface PlayTexts {
  // Shown when the bookmark cannot be turned back into a path.
  bookmarkLost: string;
  // Console label and message box of any failure to get a URL.
  failedLabel: string;
  failed: string;
}

// The application's fixed texts, Turkish ones included.
export const LIBRARY_PLAY_TEXTS: PlayTexts = {
  bookmarkLost:
    "This video permission could not be restored. Please delete and add the video again.",
  failedLabel: "Video stream URL hatası:",
  failed: "Video oynatılamadı.",
};

export const ADD_VIDEO_PLAY_TEXTS: PlayTexts = {
  bookmarkLost:
    "This video permission could not be restored. Please delete and add the video again from Video Library.",
  failedLabel: "Video oynatma hatası:",
  failed: "Failed to play video.",
};

// The file a player plays and the URL it takes as its source, or null after the user has been
// told why there is none (after a lost bookmark, two messages one after the other).
export async function streamFor(
  video: VideoFile,
  texts: PlayTexts,
  deps: CoreDeps = defaultCoreDeps,
): Promise<{ path: string; url: string } | null> {
  try {
    const path = await videoFilePath(video, texts.bookmarkLost, deps);
    return { path, url: await streamUrlOf(path, deps) };
  } catch (error) {
    deps.log(texts.failedLabel, error);
    deps.notify(texts.failed);
    return null;
  }
}
