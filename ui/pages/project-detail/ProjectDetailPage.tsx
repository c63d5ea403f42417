// One competition: its totals and its linked videos, which open for analysis.

import { type ReactNode, useEffect, useRef, useState } from "react";
import { useNavigate, useParams } from "react-router-dom";
import type { VideoTotals } from "../../data/clips";
import { loadDatabase, opened } from "../../data/database";
import type { Project } from "../../data/projects";
import type { Video } from "../../data/videos";
import { useLibraryChanges } from "../../hooks/useLibraryChanges";
import { errorText } from "../../native/commands";
import { Button } from "../../widgets/Button";
import { CardGrid } from "../../widgets/CardGrid";
import { messageBox } from "../../widgets/dialogs";
import { EmptyView } from "../../widgets/EmptyView";
import { FilmIcon, PlayIcon } from "../../widgets/icons";
import { LoadingView } from "../../widgets/LoadingView";
import { PageFrame } from "../../widgets/PageFrame";
import { loadProjectDetail, projectTotals } from "./loadProjectDetail";
import { ProjectVideoCard } from "./ProjectVideoCard";
import { TotalsCards } from "./TotalsCards";
import "./project-detail.css";

export const videoCountText = (count: number) => `(${count} ${count === 1 ? "video" : "videos"})`;

const LIVE_TABLES = ["projects", "videos", "project_videos", "clips"];

export default function ProjectDetailPage() {
  const { id } = useParams();
  const navigate = useNavigate();
  const [project, setProject] = useState<Project | null>(null);
  const [videos, setVideos] = useState<Video[]>([]);
  const [totals, setTotals] = useState<Map<string, VideoTotals>>(new Map());
  const [loading, setLoading] = useState(true);
  // The error of the last load, when it failed.
  const [loadError, setLoadError] = useState<string | null>(null);
  // Counts the user's "Try Again" presses; each starts a new load.
  const [attempt, setAttempt] = useState(0);
  // Set for a load that another analyst's change asked for: no loading view, no message.
  const quietly = useRef(false);
  useLibraryChanges(LIVE_TABLES, () => {
    quietly.current = true;
    setAttempt((n) => n + 1);
  });

  // biome-ignore lint/correctness/useExhaustiveDependencies: `attempt` only asks for a new load
  useEffect(() => {
    if (!id) return;
    // A load whose route has changed meanwhile sets nothing.
    let current = true;
    const quiet = quietly.current;
    quietly.current = false;
    if (!quiet) setLoading(true);
    (async () => {
      try {
        const db = await loadDatabase();
        const detail = await loadProjectDetail(opened(db), id, {
          // An id without a row keeps what was shown.
          project: (row) => {
            if (current && row) setProject(row);
          },
          videos: (rows) => {
            if (current) setVideos(rows);
          },
        });
        if (!current) return;
        setTotals(detail.totals);
        setLoadError(null);
      } catch (error) {
        if (!current) return;
        console.error("Error loading competition:", error);
        if (quiet) return;
        messageBox("Failed to load competition.");
        setLoadError(errorText(error));
      } finally {
        if (current) setLoading(false);
      }
    })();
    return () => {
      current = false;
    };
  }, [id, attempt]);

  const base = `/projects/${encodeURIComponent(id ?? "")}`;
  const linkVideo = () => navigate(`${base}/add-video`);
  const sum = projectTotals(totals);

  let list: ReactNode;
  if (loading) {
    list = <LoadingView text="Loading videos..." />;
  } else if (videos.length === 0 && loadError !== null) {
    list = (
      <EmptyView
        icon={FilmIcon}
        heading="Videos could not be loaded"
        text={loadError}
        actionLabel="Try Again"
        onAction={() => setAttempt((n) => n + 1)}
      />
    );
  } else if (videos.length === 0) {
    list = (
      <EmptyView
        icon={FilmIcon}
        heading="No videos linked yet"
        text="Link your first video to start analysis"
        actionLabel="Link Video"
        onAction={linkVideo}
      />
    );
  } else {
    list = (
      <CardGrid minColumnWidth={340} gap={20}>
        {videos.map((video) => (
          <ProjectVideoCard
            key={video.id}
            video={video}
            totals={totals.get(video.id)}
            onOpen={() => navigate(`/videos/${encodeURIComponent(video.id)}/analysis`)}
          />
        ))}
      </CardGrid>
    );
  }

  return (
    <div data-page="project" style={{ display: "contents" }}>
      <PageFrame
        back={{ label: "Back to Competitions", to: "/projects" }}
        title={project?.name ?? ""}
        subtitle={project?.description || undefined}
        actions={
          <>
            <Button icon={<FilmIcon />} onClick={linkVideo}>
              Link Video (+)
            </Button>
            <Button
              variant="secondary"
              icon={<PlayIcon />}
              onClick={() => navigate(`${base}/playback`)}
            >
              Watch Competition Clips (All Clips)
            </Button>
          </>
        }
      >
        {!loading && loadError === null && videos.length > 0 && (
          <TotalsCards videos={videos.length} clips={sum.count} duration={sum.duration} />
        )}
        <h2 className="pd-heading">
          Linked Videos
          {videos.length > 0 && (
            <>
              {" "}
              <span className="pd-count">{videoCountText(videos.length)}</span>
            </>
          )}
        </h2>
        {list}
      </PageFrame>
    </div>
  );
}
