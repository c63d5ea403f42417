import { Route, Routes, useLocation } from "react-router-dom";
import AddVideoPage from "./pages/add-video/AddVideoPage";
import ClipTypesPage from "./pages/clip-types/ClipTypesPage";
import HomePlaceholder from "./pages/HomePlaceholder";
import PlaybackPage from "./pages/playback/PlaybackPage";
import RoutePlaceholder from "./pages/RoutePlaceholder";
import VideoLibraryPage from "./pages/video-library/VideoLibraryPage";
import { WidgetCheck } from "./widgets/WidgetCheck";

// The route table. A path that matches no route shows an empty window. An address with
// "?widget-check" shows the development view of the shared widgets instead.
export default function App() {
  const { search } = useLocation();
  if (new URLSearchParams(search).has("widget-check")) return <WidgetCheck />;
  return (
    <Routes>
      <Route path="/" element={<HomePlaceholder />} />
      <Route path="/projects" element={<HomePlaceholder />} />
      <Route path="/projects/:id" element={<RoutePlaceholder page="project" />} />
      <Route path="/projects/:id/add-video" element={<AddVideoPage />} />
      <Route path="/projects/:id/playback" element={<PlaybackPage />} />
      <Route path="/videos" element={<VideoLibraryPage />} />
      <Route path="/videos/:videoId/analysis" element={<RoutePlaceholder page="analysis" />} />
      <Route path="/clip-types" element={<ClipTypesPage />} />
      <Route path="*" element={null} />
    </Routes>
  );
}
