// The shared colours and sizes first: every other style sheet uses them.
import "./theme.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router-dom";
import App from "./App";
import { ExportIndicator } from "./exports/ExportIndicator";
import "./styles.css";

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <BrowserRouter>
        <App />
        {/* Outside the routes, so the exports stay in view from page to page. */}
        <ExportIndicator />
      </BrowserRouter>
    </StrictMode>,
  );
}
