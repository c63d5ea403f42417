// The file of a clip's video: its path, or what its bookmark resolves to. A lost bookmark is
// told with the name of the video that lost its permission.
import type { ProjectClip } from "../../../data/clips";
import { type CoreDeps, videoFilePath } from "../../videos-shared/streamUrl";

export const bookmarkLostMessage = (videoName: string): string =>
  `"${videoName}" video permission could not be restored. Please delete and add the video again from Video Library.`;

export type ClipVideo = Pick<ProjectClip, "video_name" | "video_path" | "video_bookmark">;

export function clipVideoPath(clip: ClipVideo, deps: CoreDeps): Promise<string> {
  return videoFilePath(
    { path: clip.video_path, bookmark: clip.video_bookmark },
    bookmarkLostMessage(clip.video_name),
    deps,
  );
}
