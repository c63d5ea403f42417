import { Button } from "../../widgets/Button";
import { SunburstIcon } from "../../widgets/icons";

// Shown in place of the list on a new installation.
export function WelcomePanel({ onCreate }: { onCreate: () => void }) {
  return (
    <div className="pp-welcome">
      <div className="pp-welcome-badge">
        <SunburstIcon size={40} />
      </div>
      <h2 className="pp-welcome-heading">Welcome to Tivra</h2>
      <p className="pp-welcome-text">
        Create your first competition to start analyzing matches, creating clips, and tracking
        performance.
      </p>
      <Button size="lg" onClick={onCreate}>
        Create Your First Competition
      </Button>
    </div>
  );
}
