// Finding the file of a clip's video: its path, or what its bookmark resolves to.
import { invoke } from "../../../ipc";
import { messageBox } from "../../../widgets/dialogs";
import type { ProjectClip } from "./types";

export interface CoreDeps {
  call: (cmd: string, args: Record<string, unknown>) => Promise<unknown>;
  notify: (message: string) => void;
  log: (label: string, error: unknown) => void;
}

export const defaultCoreDeps: CoreDeps = {
  call: invoke,
  notify: messageBox,
  log: (label, error) => console.error(label, error),
};

export const bookmarkLostMessage = (videoName: string): string =>
  `"${videoName}" video permission could not be restored. Please delete and add the video again from Video Library.`;

export type ClipVideo = Pick<ProjectClip, "video_name" | "video_path" | "video_bookmark">;

// The path of the clip's video. A clip without a bookmark plays from `video_path`. When the
// bookmark cannot be resolved the user is told which video lost its permission, and the
// returned promise fails with the core's error.
export async function clipVideoPath(clip: ClipVideo, deps: CoreDeps): Promise<string> {
  if (!clip.video_bookmark) return clip.video_path;
  try {
    return String(await deps.call("resolve_security_bookmark", { bookmark: clip.video_bookmark }));
  } catch (error) {
    deps.log("Bookmark çözülemedi:", error);
    deps.notify(bookmarkLostMessage(clip.video_name));
    throw error;
  }
}

// The URL the player takes for the clip's video.
export async function clipStreamUrl(clip: ClipVideo, deps: CoreDeps): Promise<string> {
  const path = await clipVideoPath(clip, deps);
  return String(await deps.call("get_video_stream_url", { path }));
}
