// The three loads of the page, which start together and fill their parts as they finish,
// and the reload of the clips after every change.
import { useCallback, useEffect, useRef, useState } from "react";
import { type Clip, listVideoClips } from "../../data/clips";
import { type ClipType, listClipTypes } from "../../data/clipTypes";
import { findVideo, type Video } from "../../data/videos";
import { useOnlyLatestRequest } from "../../hooks/useOnlyLatestRequest";
import { messageBox } from "../../widgets/dialogs";
import { keepUnchangedClips } from "../clips-shared/stableClips";
import { type PlayTexts, streamFor } from "../videos-shared/streamUrl";

// The application's fixed texts.
export const ANALYSIS_PLAY_TEXTS: PlayTexts = {
  bookmarkLost:
    "This video permission could not be restored. Please delete and add the video again from Video Library.",
  failedLabel: "Video load error:",
  failed: "Video could not be loaded.",
};

export interface AnalysisData {
  video: Video | null;
  streamUrl: string;
  // The file the stream URL serves.
  videoPath: string | null;
  clipTypes: ClipType[];
  clips: Clip[];
  reloadClips: () => void;
  // Changes the list at once, ahead of the reload that follows a write.
  patchClips: (change: (clips: Clip[]) => Clip[]) => void;
}

// `onClipTypes` runs once the clip types have arrived and at least one exists.
export function useAnalysisData(
  videoId: string,
  onClipTypes: (types: ClipType[]) => void,
): AnalysisData {
  const [video, setVideo] = useState<Video | null>(null);
  const [stream, setStream] = useState({ url: "", path: null as string | null });
  const [clipTypes, setClipTypes] = useState<ClipType[]>([]);
  const [clips, setClips] = useState<Clip[]>([]);
  // Of overlapping clip loads only the latest shows its rows; answers that arrive after the
  // page has gone are dropped.
  const clipLoad = useOnlyLatestRequest();
  const pageLoad = useOnlyLatestRequest();
  const typesArrived = useRef(onClipTypes);
  typesArrived.current = onClipTypes;

  const reloadClips = useCallback(() => {
    const isLatest = clipLoad();
    listVideoClips(videoId)
      .then((rows) => {
        if (isLatest()) setClips((held) => keepUnchangedClips(held, rows));
      })
      .catch((error) => console.error("Clips load error:", error));
  }, [videoId, clipLoad]);

  useEffect(() => {
    const live = pageLoad();
    (async () => {
      try {
        const row = await findVideo(videoId);
        if (!row || !live()) return;
        setVideo(row);
        const found = await streamFor(row, ANALYSIS_PLAY_TEXTS);
        if (found !== null && live()) setStream(found);
      } catch (error) {
        console.error(ANALYSIS_PLAY_TEXTS.failedLabel, error);
        if (live()) messageBox(ANALYSIS_PLAY_TEXTS.failed);
      }
    })();
    listClipTypes()
      .then((types) => {
        if (!live()) return;
        setClipTypes(types);
        if (types.length > 0) typesArrived.current(types);
      })
      .catch((error) => console.error("Clip types load error:", error));
    reloadClips();
  }, [videoId, reloadClips, pageLoad]);

  return {
    video,
    streamUrl: stream.url,
    videoPath: stream.path,
    clipTypes,
    clips,
    reloadClips,
    patchClips: setClips,
  };
}
