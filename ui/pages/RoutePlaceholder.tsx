import { useNavigate, useParams } from "react-router-dom";
import { Button } from "../widgets/Button";
import { FilmIcon, PlayIcon } from "../widgets/icons";
import { PageFrame } from "../widgets/PageFrame";

export type PlaceholderPage =
  "project" | "add-video" | "playback" | "videos" | "analysis" | "clip-types";

// Stands in for a page that has not arrived yet: the page's header with its title, its back
// button and its way onward, and the route's parameters.
export default function RoutePlaceholder({ page }: { page: PlaceholderPage }) {
  const navigate = useNavigate();
  const params = useParams();
  const project = `/projects/${params.id ?? ""}`;
  const toProjects = { label: "Back to Competitions", to: "/projects" };
  const headers = {
    project: {
      title: "",
      back: toProjects,
      actions: (
        <>
          <Button icon={<FilmIcon />} onClick={() => navigate(`${project}/add-video`)}>
            Link Video (+)
          </Button>
          <Button
            variant="secondary"
            icon={<PlayIcon />}
            onClick={() => navigate(`${project}/playback`)}
          >
            Watch Competition Clips (All Clips)
          </Button>
        </>
      ),
    },
    "add-video": {
      title: "Link Video to Project",
      subtitle: "Select a video from your library to link to this competition",
      back: { label: "Back to Project", to: project },
    },
    playback: {
      title: "Competition Clips",
      subtitle: "Play, organize and export your highlight clips",
      back: { label: "Back to Competition", to: project },
    },
    videos: { title: "Video Library", subtitle: "Manage your video files", back: toProjects },
    analysis: {
      title: "Video Analysis",
      back: { label: "Back to Competition", onClick: () => navigate(-1) },
    },
    "clip-types": {
      title: "Clip Types",
      subtitle: "Manage clip categories and their display order",
      back: toProjects,
    },
  };
  const parameters = Object.entries(params)
    .map(([key, value]) => `${key}: ${value}`)
    .join(", ");
  return (
    <div data-page={page} style={{ display: "contents" }}>
      <PageFrame {...headers[page]}>
        {parameters && (
          <p style={{ margin: 0, color: "#64748B", fontSize: 13 }}>
            This page arrives soon ({parameters}).
          </p>
        )}
      </PageFrame>
    </div>
  );
}
