// Links library videos to one project: the whole library, the videos the project links
// already marked, and one click to link another and return to the project.
import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate, useParams } from "react-router-dom";
import { loadDatabase, opened } from "../../data/database";
import { linkRoutines, linkVideo } from "../../data/links";
import { type Video, videoRoutines } from "../../data/videos";
import { useOnlyLatestRequest } from "../../hooks/useOnlyLatestRequest";
import { CardGrid } from "../../widgets/CardGrid";
import { messageBox } from "../../widgets/dialogs";
import { EmptyView } from "../../widgets/EmptyView";
import { FilmIcon, LinkIcon, TickIcon } from "../../widgets/icons";
import { LoadingView } from "../../widgets/LoadingView";
import { PageFrame } from "../../widgets/PageFrame";
import { PlayerPanel } from "../videos-shared/PlayerPanel";
import { ADD_VIDEO_PLAY_TEXTS } from "../videos-shared/streamUrl";
import { useVideoActions } from "../videos-shared/useVideoActions";
import { VideoCard } from "../videos-shared/VideoCard";
import "../videos-shared/videos.css";

export default function AddVideoPage() {
  const { id } = useParams();
  const navigate = useNavigate();
  const [videos, setVideos] = useState<Video[]>([]);
  const [linked, setLinked] = useState<ReadonlySet<string>>(new Set());
  const [loading, setLoading] = useState(true);
  const listLoad = useOnlyLatestRequest();
  const linking = useRef(false);
  const projectPath = `/projects/${encodeURIComponent(id ?? "")}`;

  const load = useCallback(async () => {
    if (!id) return;
    const isLatest = listLoad();
    setLoading(true);
    try {
      // The library and the project's links, on one load.
      const db = await loadDatabase();
      const rows = await videoRoutines(opened(db)).listVideos();
      const links = await linkRoutines(opened(db)).linkedVideoIds(id);
      if (isLatest()) {
        setVideos(rows);
        setLinked(new Set(links));
      }
    } catch (error) {
      console.error("Error loading videos:", error);
      messageBox("Failed to load videos.");
    } finally {
      if (isLatest()) setLoading(false);
    }
  }, [id, listLoad]);

  useEffect(() => {
    load();
  }, [load]);

  const actions = useVideoActions(ADD_VIDEO_PLAY_TEXTS, load);

  // One link per visit: further clicks while a link is being stored (or the page is being
  // left) do nothing, so a double click stores one link and opens the project once.
  const link = async (video: Video) => {
    if (!id || linking.current) return;
    linking.current = true;
    try {
      await linkVideo(id, video.id);
      navigate(projectPath);
    } catch (error) {
      linking.current = false;
      console.error("Error linking video:", error);
      messageBox("Failed to link video.");
    }
  };

  return (
    <div data-page="add-video" style={{ display: "contents" }}>
      <PageFrame
        title="Link Video to Project"
        subtitle="Select a video from your library to link to this competition"
        back={{ label: "Back to Project", to: projectPath }}
      >
        {actions.playing && (
          <PlayerPanel playing={actions.playing} maxHeight={400} onClose={actions.closePlayer} />
        )}
        {loading ? (
          <LoadingView text="Loading videos..." />
        ) : videos.length === 0 ? (
          <EmptyView
            icon={FilmIcon}
            heading="No videos in library"
            text="Add videos to your library first"
            actionLabel="Go to Video Library"
            onAction={() => navigate("/videos")}
          />
        ) : (
          <CardGrid minColumnWidth={340} gap={20}>
            {videos.map((video) => {
              const isLinked = linked.has(video.id);
              return (
                <VideoCard
                  key={video.id}
                  video={video}
                  look="add-video"
                  dimmed={isLinked}
                  editing={actions.editingFor(video)}
                  onPlay={() => actions.play(video)}
                  onEdit={() => actions.startEdit(video)}
                  onDelete={() => actions.remove(video)}
                  footer={
                    isLinked ? (
                      <button
                        type="button"
                        className="tv-link-button tv-link-button--linked"
                        disabled
                      >
                        <TickIcon size={16} />
                        Already Linked
                      </button>
                    ) : (
                      <button
                        type="button"
                        className="tv-link-button tv-link-button--link"
                        onClick={() => link(video)}
                      >
                        <LinkIcon size={16} />
                        Link to Project
                      </button>
                    )
                  }
                />
              );
            })}
          </CardGrid>
        )}
      </PageFrame>
    </div>
  );
}
