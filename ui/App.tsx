import { Route, Routes } from "react-router-dom";
import AddVideoPage from "./pages/add-video/AddVideoPage";
import AnalysisPage from "./pages/analysis/AnalysisPage";
import ClipTypesPage from "./pages/clip-types/ClipTypesPage";
import LibraryPage from "./pages/library/LibraryPage";
import PlaybackPage from "./pages/playback/PlaybackPage";
import ProjectDetailPage from "./pages/project-detail/ProjectDetailPage";
import ProjectsPage from "./pages/projects/ProjectsPage";
import VideoLibraryPage from "./pages/video-library/VideoLibraryPage";
import { LibraryBanner } from "./widgets/LibraryBanner";

// The route table. A path that matches no route shows an empty window.
export default function App() {
  return (
    <>
      <LibraryBanner />
      <Routes>
        <Route path="/" element={<ProjectsPage />} />
        <Route path="/projects" element={<ProjectsPage />} />
        <Route path="/projects/:id" element={<ProjectDetailPage />} />
        <Route path="/projects/:id/add-video" element={<AddVideoPage />} />
        <Route path="/projects/:id/playback" element={<PlaybackPage />} />
        <Route path="/videos" element={<VideoLibraryPage />} />
        <Route path="/videos/:videoId/analysis" element={<AnalysisPage />} />
        <Route path="/clip-types" element={<ClipTypesPage />} />
        <Route path="/library" element={<LibraryPage />} />
        <Route path="*" element={null} />
      </Routes>
    </>
  );
}
