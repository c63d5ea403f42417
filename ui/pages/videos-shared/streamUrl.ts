// Finding a library video's file through its bookmark and asking the core for its stream
// URL. The two pages that play library videos word their failures differently.
import { invoke } from "../../ipc";
import { messageBox } from "../../widgets/dialogs";
import type { VideoRow } from "./video";

export interface PlayTexts {
  // Shown when the bookmark cannot be turned back into a path.
  bookmarkLost: string;
  // Console label and message box of any failure to get a URL.
  failedLabel: string;
  failed: string;
}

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

export interface PlayDeps {
  call: (cmd: string, args: Record<string, unknown>) => Promise<unknown>;
  notify: (message: string) => void;
  log: (label: string, error: unknown) => void;
}

const defaultDeps: PlayDeps = {
  call: invoke,
  notify: messageBox,
  log: (label, error) => console.error(label, error),
};

// The file's path: `path` itself when the video has no bookmark, else what the bookmark
// resolves to.
async function filePathOf(
  video: Pick<VideoRow, "path" | "bookmark">,
  texts: PlayTexts,
  deps: PlayDeps,
): Promise<string> {
  if (!video.bookmark) return video.path;
  try {
    return String(await deps.call("resolve_security_bookmark", { bookmark: video.bookmark }));
  } catch (error) {
    deps.log("Bookmark çözülemedi:", error);
    deps.notify(texts.bookmarkLost);
    throw error;
  }
}

// The URL the player takes as its source, or null after the user has been told why there is
// none (after a lost bookmark, two messages one after the other).
export async function streamUrlFor(
  video: Pick<VideoRow, "path" | "bookmark">,
  texts: PlayTexts,
  deps: PlayDeps = defaultDeps,
): Promise<string | null> {
  try {
    const path = await filePathOf(video, texts, deps);
    return String(await deps.call("get_video_stream_url", { path }));
  } catch (error) {
    deps.log(texts.failedLabel, error);
    deps.notify(texts.failed);
    return null;
  }
}
