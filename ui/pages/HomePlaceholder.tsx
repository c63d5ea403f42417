import { useEffect, useState } from "react";
import { useNavigate } from "react-router-dom";
import { invoke } from "../ipc";
import { Button } from "../widgets/Button";
import { ClipTypeIcon, FilmIcon } from "../widgets/icons";
import { PageFrame } from "../widgets/PageFrame";

// Stands in for the projects page until it arrives; proves the bridge at start.
export default function HomePlaceholder() {
  const navigate = useNavigate();
  const [bridge, setBridge] = useState("checking the native core…");
  useEffect(() => {
    invoke<boolean>("file_exists", { path: "/" })
      .then((exists) => setBridge(exists ? "native core connected" : "native core answered"))
      .catch((error) => setBridge(`native core error: ${error}`));
  }, []);
  return (
    <div data-page="projects" style={{ display: "contents" }}>
      <PageFrame
        title="Tivra"
        subtitle="Competition Analysis Platform"
        actions={
          <>
            <Button variant="secondary" icon={<FilmIcon />} onClick={() => navigate("/videos")}>
              Video Library
            </Button>
            <Button
              variant="secondary"
              icon={<ClipTypeIcon />}
              onClick={() => navigate("/clip-types")}
            >
              Clip Types
            </Button>
          </>
        }
      >
        <p data-testid="bridge-status" style={{ color: "#64748B", fontSize: 13 }}>
          {bridge}
        </p>
      </PageFrame>
    </div>
  );
}
