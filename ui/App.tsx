import { Route, Routes, useLocation } from "react-router-dom";
import ProjectDetailPage from "./pages/project-detail/ProjectDetailPage";
import ProjectsPage from "./pages/projects/ProjectsPage";
import RoutePlaceholder from "./pages/RoutePlaceholder";
import { WidgetCheck } from "./widgets/WidgetCheck";

const toProjects = { label: "Back to Competitions", to: "/projects" };

// The route table. A path that matches no route shows an empty window.
export default function App() {
  const { search } = useLocation();
  if (new URLSearchParams(search).has("widget-check")) return <WidgetCheck />;
  return (
    <Routes>
      <Route path="/" element={<ProjectsPage />} />
      <Route path="/projects" element={<ProjectsPage />} />
      <Route path="/projects/:id" element={<ProjectDetailPage />} />
      <Route
        path="/projects/:id/add-video"
        element={<RoutePlaceholder page="add-video" title="Link Video to Project" />}
      />
      <Route
        path="/projects/:id/playback"
        element={<RoutePlaceholder page="playback" title="Competition Clips" />}
      />
      <Route
        path="/videos"
        element={<RoutePlaceholder page="videos" title="Video Library" back={toProjects} />}
      />
      <Route
        path="/videos/:videoId/analysis"
        element={<RoutePlaceholder page="analysis" title="Video Analysis" />}
      />
      <Route
        path="/clip-types"
        element={<RoutePlaceholder page="clip-types" title="Clip Types" back={toProjects} />}
      />
      <Route path="*" element={null} />
    </Routes>
  );
}
