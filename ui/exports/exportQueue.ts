// The exports the user started, in line: one runs at a time, in the order they were started;
// the others wait their turn. The list lives beside the pages, not in one of them, so a page
// may be left while its exports run, and every page shows them.
import type { ExportCanceller, ExportProgress } from "../pages/playback/export/exportFlow";

export interface QueuedExport {
  id: number;
  // What the user recognises it by: the video's file name, or the folder's.
  name: string;
  state: "waiting" | "running";
  // Whole per cent, 0 to 100.
  progress: number;
  timeLeft: string;
  // Cancel was pressed and the export has not ended yet.
  cancelling: boolean;
}

// An export's whole run, told of its progress and stopped through `canceller`; it tells the
// user its end itself and never fails.
export type ExportWork = (
  report: (progress: ExportProgress) => void,
  canceller: ExportCanceller,
) => Promise<void>;

export class ExportQueue {
  private list: readonly QueuedExport[] = [];
  private readonly works = new Map<number, ExportWork>();
  private readonly listeners = new Set<() => void>();
  private readonly emptied = new Set<() => void>();
  private canceller: ExportCanceller | null = null;
  private nextId = 1;

  // The jobs, the running one first; a new array after every change.
  readonly jobs = (): readonly QueuedExport[] => this.list;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  // Puts an export at the end of the line; it starts when the ones before it have ended.
  add(name: string, work: ExportWork): number {
    const id = this.nextId++;
    this.works.set(id, work);
    this.change([
      ...this.list,
      { id, name, state: "waiting", progress: 0, timeLeft: "", cancelling: false },
    ]);
    this.startNext();
    return id;
  }

  // Stops the running export, or takes a waiting one out of the line.
  cancel(id: number): void {
    const job = this.list.find((j) => j.id === id);
    if (!job) return;
    if (job.state === "running") {
      this.canceller?.cancel();
      return;
    }
    this.works.delete(id);
    this.change(this.list.filter((j) => j.id !== id));
  }

  // Empties the line and stops the running export; settles once none runs.
  stopAll(): Promise<void> {
    for (const job of this.list) if (job.state === "waiting") this.cancel(job.id);
    for (const job of this.list) this.cancel(job.id);
    if (this.list.length === 0) return Promise.resolve();
    return new Promise((resolve) => this.emptied.add(resolve));
  }

  private change(list: readonly QueuedExport[]): void {
    this.list = list;
    if (list.length === 0) {
      for (const resolve of this.emptied) resolve();
      this.emptied.clear();
    }
    for (const listener of this.listeners) listener();
  }

  private update(id: number, change: Partial<QueuedExport>): void {
    this.change(this.list.map((j) => (j.id === id ? { ...j, ...change } : j)));
  }

  private startNext(): void {
    if (this.list.some((j) => j.state === "running")) return;
    const next = this.list[0];
    if (!next) return;
    const work = this.works.get(next.id);
    this.works.delete(next.id);
    const canceller: ExportCanceller = { cancel: () => {} };
    this.canceller = canceller;
    this.update(next.id, { state: "running" });
    const report = (p: ExportProgress) => {
      if (!p.exporting) return;
      this.update(next.id, {
        progress: p.progress,
        timeLeft: p.timeLeft,
        cancelling: p.cancelling,
      });
    };
    void (async () => {
      try {
        await work?.(report, canceller);
      } catch (error) {
        console.error("Export error:", error);
      }
      this.canceller = null;
      this.change(this.list.filter((j) => j.id !== next.id));
      this.startNext();
    })();
  }
}

// The application's one line of exports.
export const exportQueue = new ExportQueue();
