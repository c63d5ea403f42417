import { Route, Routes } from "react-router-dom";
import HomePlaceholder from "./pages/HomePlaceholder";

// The route table. A path that matches no route shows an empty window.
export default function App() {
  return (
    <Routes>
      <Route path="/" element={<HomePlaceholder />} />
      <Route path="/projects" element={<HomePlaceholder />} />
    </Routes>
  );
}
