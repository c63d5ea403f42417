import { useEffect, useState } from "react";
import { invoke } from "../ipc";

// Stands in for the projects page until it arrives; proves the bridge at start.
export default function HomePlaceholder() {
  const [bridge, setBridge] = useState("checking the native core…");
  useEffect(() => {
    invoke<boolean>("file_exists", { path: "/" })
      .then((exists) => setBridge(exists ? "native core connected" : "native core answered"))
      .catch((error) => setBridge(`native core error: ${error}`));
  }, []);
  return (
    <main style={{ padding: 32 }}>
      <h1>Tivra</h1>
      <p>Competition Analysis Platform</p>
      <p data-testid="bridge-status">{bridge}</p>
    </main>
  );
}
