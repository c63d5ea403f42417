// The shared colours and sizes first: every other style sheet uses them.
import "./theme.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router-dom";
import App from "./App";
import { ExportIndicator } from "./exports/ExportIndicator";
import { exportQueue } from "./exports/exportQueue";
import { askBeforeQuitting } from "./exports/quitQuestion";
import { closeWindowForGood, keepWindowOpenWhen } from "./native/closing";
import { closeWindow } from "./native/commands";
import { askDialog } from "./widgets/dialogs";
import "./styles.css";

// Closing the window while exports run asks first.
keepWindowOpenWhen(
  askBeforeQuitting(exportQueue, {
    ask: (message) => askDialog(message, { kind: "warning" }),
    close: () => closeWindowForGood(() => closeWindow()),
    log: (label, error) => console.error(label, error),
  }),
);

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
