// The three loads of the page, which start together and fill their parts as they finish,
// and the reload of the clips after every change.
import { useCallback, useEffect, useRef, useState } from "react";
import { messageBox } from "../../widgets/dialogs";
import { type PlayTexts, streamUrlFor } from "../videos-shared/streamUrl";
import type { VideoRow } from "../videos-shared/video";
import { type Clip, type ClipType, loadClips, loadClipTypes, loadVideo } from "./clips";

export const ANALYSIS_PLAY_TEXTS: PlayTexts = {
  bookmarkLost:
    "This video permission could not be restored. Please delete and add the video again from Video Library.",
  failedLabel: "Video load error:",
  failed: "Video could not be loaded.",
};

export interface AnalysisData {
  video: VideoRow | null;
  streamUrl: string;
  clipTypes: ClipType[];
  clips: Clip[];
  reloadClips: () => void;
}

// `onClipTypes` runs once the clip types have arrived and at least one exists.
export function useAnalysisData(
  videoId: string,
  onClipTypes: (types: ClipType[]) => void,
): AnalysisData {
  const [video, setVideo] = useState<VideoRow | null>(null);
  const [streamUrl, setStreamUrl] = useState("");
  const [clipTypes, setClipTypes] = useState<ClipType[]>([]);
  const [clips, setClips] = useState<Clip[]>([]);
  // Answers that arrive after the page has gone are dropped; of overlapping clip loads only
  // the latest shows its rows.
  const alive = useRef(true);
  const clipLoads = useRef(0);
  const typesArrived = useRef(onClipTypes);
  typesArrived.current = onClipTypes;

  const reloadClips = useCallback(() => {
    const serial = ++clipLoads.current;
    loadClips(videoId)
      .then((rows) => {
        if (alive.current && serial === clipLoads.current) setClips(rows);
      })
      .catch((error) => console.error("Clips load error:", error));
  }, [videoId]);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  useEffect(() => {
    let live = true;
    (async () => {
      try {
        const row = await loadVideo(videoId);
        if (!row || !live) return;
        setVideo(row);
        const url = await streamUrlFor(row, ANALYSIS_PLAY_TEXTS);
        if (url !== null && live) setStreamUrl(url);
      } catch (error) {
        console.error(ANALYSIS_PLAY_TEXTS.failedLabel, error);
        if (live) messageBox(ANALYSIS_PLAY_TEXTS.failed);
      }
    })();
    loadClipTypes()
      .then((types) => {
        if (!live) return;
        setClipTypes(types);
        if (types.length > 0) typesArrived.current(types);
      })
      .catch((error) => console.error("Clip types load error:", error));
    reloadClips();
    return () => {
      live = false;
    };
  }, [videoId, reloadClips]);

  return { video, streamUrl, clipTypes, clips, reloadClips };
}
