// The exports in line, in the window's bottom-right corner on every page: the running one
// with its bar, per cent, time left and "Cancel", each waiting one with "Remove".
import { useSyncExternalStore } from "react";
import { Button } from "../widgets/Button";
import { exportQueue, type QueuedExport } from "./exportQueue";
import "./exportIndicator.css";

export function ExportIndicator() {
  const jobs = useSyncExternalStore(exportQueue.subscribe, exportQueue.jobs);
  if (jobs.length === 0) return null;
  return (
    <div className="tv-export-progress" role="status" data-testid="export-progress">
      <div className="tv-export-progress-head">
        <span className="tv-export-ring" />
        Exporting video...
      </div>
      <ul className="tv-export-jobs">
        {jobs.map((job) => (
          <ExportJobRow key={job.id} job={job} />
        ))}
      </ul>
    </div>
  );
}

function ExportJobRow({ job }: { job: QueuedExport }) {
  const running = job.state === "running";
  return (
    <li className="tv-export-job" data-testid="export-job" data-state={job.state}>
      <div className="tv-export-job-name" title={job.name}>
        {job.name}
      </div>
      {running && (
        <div className="tv-export-bar">
          <div className="tv-export-bar-fill" style={{ width: `${job.progress}%` }} />
        </div>
      )}
      <div className="tv-export-progress-foot">
        <div className="tv-export-percent">
          {running ? (
            <>
              <div>{job.progress}% completed</div>
              {job.timeLeft && <div className="tv-export-time-left">{job.timeLeft}</div>}
            </>
          ) : (
            <div>Waiting</div>
          )}
        </div>
        <Button
          variant="secondary"
          size="sm"
          disabled={job.cancelling}
          onClick={() => exportQueue.cancel(job.id)}
        >
          {running ? "Cancel" : "Remove"}
        </Button>
      </div>
    </li>
  );
}
