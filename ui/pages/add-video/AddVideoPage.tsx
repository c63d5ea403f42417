// Links library videos to one project: the whole library, the videos the project links
// already marked, and one click to link another and return to the project.
import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate, useParams } from "react-router-dom";
import { newId } from "../../data/ids";
import { upgradeBookmarkColumn } from "../../data/schema";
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
import { openLibraryDatabase, SELECT_VIDEOS, type VideoRow } from "../videos-shared/video";
import "../videos-shared/videos.css";

export const SELECT_LINKED = "SELECT video_id FROM project_videos WHERE project_id = $1";

// A second link of the same video to the same project leaves the table as it was.
export const LINK_VIDEO =
  "INSERT OR IGNORE INTO project_videos (id, project_id, video_id, created_at) VALUES ($1, $2, $3, datetime('now'))";

export default function AddVideoPage() {
  const { id } = useParams();
  const navigate = useNavigate();
  const [videos, setVideos] = useState<VideoRow[]>([]);
  const [linked, setLinked] = useState<ReadonlySet<string>>(new Set());
  const [loading, setLoading] = useState(true);
  const loads = useRef(0);
  const linking = useRef(false);
  const projectPath = `/projects/${encodeURIComponent(id ?? "")}`;

  const load = useCallback(async () => {
    if (!id) return;
    const serial = ++loads.current;
    setLoading(true);
    try {
      const db = await openLibraryDatabase();
      await upgradeBookmarkColumn(db);
      const rows = await db.select<VideoRow>(SELECT_VIDEOS);
      const links = await db.select<{ video_id: string }>(SELECT_LINKED, [id]);
      if (serial === loads.current) {
        setVideos(rows);
        setLinked(new Set(links.map((link) => link.video_id)));
      }
    } catch (error) {
      console.error("Error loading videos:", error);
      messageBox("Failed to load videos.");
    } finally {
      if (serial === loads.current) setLoading(false);
    }
  }, [id]);

  useEffect(() => {
    load();
  }, [load]);

  const actions = useVideoActions(ADD_VIDEO_PLAY_TEXTS, load);

  // One link per visit: further clicks while a link is being stored (or the page is being
  // left) do nothing, so a double click stores one link and opens the project once.
  const link = async (video: VideoRow) => {
    if (!id || linking.current) return;
    linking.current = true;
    try {
      const db = await openLibraryDatabase();
      await db.execute(LINK_VIDEO, [newId(), id, video.id]);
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
                  editing={
                    actions.editedId === video.id
                      ? {
                          name: actions.editedName,
                          onName: actions.setEditedName,
                          onSave: actions.saveEdit,
                          onCancel: actions.cancelEdit,
                        }
                      : undefined
                  }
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
