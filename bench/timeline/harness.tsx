// A stand-alone page around the clip timeline, outside the application's routes.
//   harness.html            both page variants over a simulated player, for looking and clicking
//   harness.html?view=bench  an empty page with window.__bench for the update benchmark
import "../../ui/theme.css";
import { type ReactNode, StrictMode, useCallback, useEffect, useMemo, useState } from "react";
import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";
import {
  ANALYSIS_TIMELINE,
  ClipTimeline,
  PLAYBACK_TIMELINE,
  type TimelineClip,
  type TimelineLane,
} from "../../ui/widgets/timeline";

interface HarnessClip extends TimelineClip {
  clip_type_id: number;
}

const TYPE_NAMES = [
  "Attack",
  "Defence",
  "Set piece",
  "Counter attack",
  "Goalkeeper distribution and long balls",
  "Pressing",
  "Transition",
  "Goal chance",
];

// A small deterministic random source, so every run draws the same clips.
function randomSource(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// `clipCount` clips of 2–20 s spread over `laneCount` clip types, each lane ordered by start.
function makeLanes(
  clipCount: number,
  laneCount: number,
  duration: number,
  seed: number,
): TimelineLane<HarnessClip>[] {
  const random = randomSource(seed);
  const lanes = TYPE_NAMES.slice(0, laneCount).map((name, i) => ({
    id: i + 1,
    name,
    clips: [] as HarnessClip[],
  }));
  for (let n = 0; n < clipCount; n++) {
    const lane = lanes[Math.floor(random() * laneCount)];
    const start = Math.round(random() * (duration - 20) * 100) / 100;
    const end = Math.round((start + 2 + random() * 18) * 100) / 100;
    lane.clips.push({
      id: `clip-${n}`,
      clip_type_id: lane.id,
      type_name: lane.name,
      start,
      end,
    });
  }
  for (const lane of lanes) lane.clips.sort((a, b) => a.start - b.start);
  return lanes;
}

// ---------------------------------------------------------------------------------------------
// Demo view: both variants over one simulated player whose time advances while "playing".

interface HarnessEvent {
  kind: "seek" | "go to clip" | "play all" | "play lane";
  page: string;
  value: string | number;
}

interface HarnessControls {
  events: HarnessEvent[];
  setTime(seconds: number): void;
  setPlaying(playing: boolean): void;
  setDuration(seconds: number): void;
}

declare global {
  interface Window {
    __harness?: HarnessControls;
    __bench?: BenchControls;
  }
}

const DEMO_DURATION = 600;
const DEMO_CLIPS: TimelineLane<HarnessClip>[] = (() => {
  const lanes = makeLanes(16, 5, DEMO_DURATION, 7);
  lanes[2].clips = []; // a clip type without clips
  return lanes;
})();

function Demo() {
  const params = new URLSearchParams(location.search);
  const [time, setTime] = useState(Number(params.get("time") ?? 75.3));
  const [duration, setDuration] = useState(DEMO_DURATION);
  const [playing, setPlaying] = useState(false);
  const [nowPlaying, setNowPlaying] = useState<string | null>(null);
  const [events, setEvents] = useState<HarnessEvent[]>([]);

  useEffect(() => {
    const controls: HarnessControls = { events: [], setTime, setPlaying, setDuration };
    window.__harness = controls;
    setEvents(controls.events);
  }, []);
  const record = useCallback((event: HarnessEvent) => {
    const controls = window.__harness;
    if (!controls) return;
    controls.events.push(event);
    setEvents([...controls.events]);
  }, []);

  // A player reporting its time four times a second while it plays.
  useEffect(() => {
    if (!playing) return;
    const timer = setInterval(() => setTime((t) => Math.min(t + 0.25, duration)), 250);
    return () => clearInterval(timer);
  }, [playing, duration]);

  const shownCount = DEMO_CLIPS.reduce((n, lane) => n + lane.clips.length, 0);
  const playbackLanes = useMemo(() => DEMO_CLIPS.filter((lane) => lane.clips.length > 0), []);

  // What both pages do for the timeline, as far as a player without video can.
  function handlers(page: string) {
    return {
      onSeek: (s: number) => {
        setTime(s);
        record({ kind: "seek", page, value: s });
      },
      onGoToClip: (clip: HarnessClip) => {
        setPlaying(false);
        setTime(clip.start);
        setNowPlaying(clip.type_name);
        record({ kind: "go to clip", page, value: clip.id });
      },
      onPlayAll: () => {
        setNowPlaying(DEMO_CLIPS[0].name);
        record({ kind: "play all", page, value: shownCount });
      },
      onPlayLane: (lane: TimelineLane<HarnessClip>) => {
        setNowPlaying(lane.name);
        record({ kind: "play lane", page, value: lane.name });
      },
    };
  }

  const common = {
    duration,
    playHeadTime: time,
    hasClipTypes: true,
    shownClipCount: shownCount,
    nowPlayingLabel: nowPlaying,
  };
  const last = events[events.length - 1];
  return (
    <main style={{ padding: "16px 24px", display: "grid", gap: 14 }}>
      <div style={{ display: "flex", gap: 12, alignItems: "center" }}>
        <strong>Clip timeline harness</strong>
        <button type="button" data-testid="harness-play" onClick={() => setPlaying((p) => !p)}>
          {playing ? "Pause" : "Play"}
        </button>
        <span data-testid="harness-last-event">
          {last ? `${last.page}: ${last.kind} ${last.value}` : "no event yet"}
        </span>
      </div>
      <Labelled title="Video analysis page">
        <div data-testid="analysis">
          <ClipTimeline
            settings={ANALYSIS_TIMELINE}
            lanes={DEMO_CLIPS}
            {...common}
            {...handlers("analysis")}
          />
        </div>
      </Labelled>
      <Labelled title="Project playback page">
        <div data-testid="playback">
          <ClipTimeline
            settings={PLAYBACK_TIMELINE}
            lanes={playbackLanes}
            {...common}
            {...handlers("playback")}
          />
        </div>
      </Labelled>
    </main>
  );
}

function Labelled({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section>
      <div style={{ fontSize: 13, marginBottom: 4 }}>{title}</div>
      {children}
    </section>
  );
}

// ---------------------------------------------------------------------------------------------
// Bench view: one timeline with many clips, updated one play head step at a time.

interface Samples {
  // Time to commit the update and lay the page out again.
  sync: number[];
  // Time from the update to the end of the frame that shows it (style, layout, paint).
  frame: number[];
}

interface BenchControls {
  mount(view: "empty" | "timeline", clipCount: number, laneCount: number): Promise<number>;
  run(
    kind: "empty" | "playhead" | "playhead-fresh-lanes" | "zoom",
    updates: number,
  ): Promise<Samples>;
  unmount(): void;
  // Every variant in turn, `rounds` times, so that a busy spell of the machine falls on all.
  suite(options: SuiteOptions): Promise<SuiteResult>;
}

interface SuiteOptions {
  clips: number;
  lanes: number;
  updates: number;
  rounds: number;
}

interface SuiteResult {
  empty: Samples;
  noClips: Samples;
  playhead: Samples;
  fresh: Samples;
  zoom: Samples;
  mount: number[];
  elements: number;
  bars: number;
}

const BENCH_DURATION = 5400; // a 90-minute match
const BENCH_START = 1800;

function settle(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

// Runs `update` at the start of a frame and times it twice: until it is committed and laid out
// (`probe` forces the layout), and until the frame's rendering work has finished (a message
// posted during the frame is delivered only after it).
function timedUpdate(prepare: () => void, update: () => void, probe: () => void) {
  return new Promise<[number, number]>((resolve) => {
    requestAnimationFrame(() => {
      prepare();
      const t0 = performance.now();
      update();
      probe();
      const t1 = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve([t1 - t0, performance.now() - t0]);
      channel.port2.postMessage(null);
    });
  });
}

function benchControls(container: HTMLElement): BenchControls {
  let root: Root | null = null;
  let setCount: ((n: number) => void) | null = null;
  let setState: ((state: { time: number; lanes: TimelineLane<HarnessClip>[] }) => void) | null =
    null;
  let lanes: TimelineLane<HarnessClip>[] = [];

  function Counter() {
    const [count, set] = useState(0);
    setCount = set;
    return <div data-testid="counter">{count}</div>;
  }

  function BenchTimeline({ initial }: { initial: TimelineLane<HarnessClip>[] }) {
    const [state, set] = useState({ time: BENCH_START, lanes: initial });
    setState = set;
    return (
      <ClipTimeline
        settings={ANALYSIS_TIMELINE}
        duration={BENCH_DURATION}
        playHeadTime={state.time}
        lanes={state.lanes}
        hasClipTypes
        shownClipCount={initial.reduce((n, lane) => n + lane.clips.length, 0)}
        nowPlayingLabel="Attack"
        onSeek={() => {}}
        onGoToClip={() => {}}
        onPlayAll={() => {}}
        onPlayLane={() => {}}
      />
    );
  }

  // Reading the play head's box forces the layout that a frame would do anyway.
  let probed: Element = container;
  const probe = () => probed.getBoundingClientRect();

  return {
    async mount(view, clipCount, laneCount) {
      this.unmount();
      root = createRoot(container);
      lanes = makeLanes(clipCount, laneCount, BENCH_DURATION, 42);
      const t0 = performance.now();
      flushSync(() =>
        root?.render(view === "empty" ? <Counter /> : <BenchTimeline initial={lanes} />),
      );
      probed =
        container.querySelector("[data-testid=timeline-playhead]") ??
        container.firstElementChild ??
        container;
      probe();
      const elapsed = performance.now() - t0;
      await settle();
      return elapsed;
    },
    async run(kind, updates) {
      const samples: Samples = { sync: [], frame: [] };
      let fresh = lanes;
      for (let i = 1; i <= updates; i++) {
        const time = BENCH_START + i * 0.25; // four time reports a second
        let prepare = () => {};
        let update: () => void;
        if (kind === "empty") {
          update = () => flushSync(() => setCount?.(i));
        } else if (kind === "zoom") {
          const id = i % 2 === 1 ? "timeline-zoom-in" : "timeline-zoom-out";
          const button = container.querySelector<HTMLElement>(`[data-testid=${id}]`);
          update = () => flushSync(() => button?.click());
        } else if (kind === "playhead") {
          update = () => flushSync(() => setState?.({ time, lanes }));
        } else {
          // A page that builds new lane and clip records on every render.
          prepare = () => {
            fresh = lanes.map((lane) => ({ ...lane, clips: lane.clips.map((c) => ({ ...c })) }));
          };
          update = () => flushSync(() => setState?.({ time, lanes: fresh }));
        }
        const [sync, frame] = await timedUpdate(prepare, update, probe);
        samples.sync.push(sync);
        samples.frame.push(frame);
      }
      await settle();
      return samples;
    },
    unmount() {
      root?.unmount();
      root = null;
    },
    async suite({ clips, lanes, updates, rounds }) {
      const pooled = (): Samples => ({ sync: [], frame: [] });
      const result: SuiteResult = {
        empty: pooled(),
        noClips: pooled(),
        playhead: pooled(),
        fresh: pooled(),
        zoom: pooled(),
        mount: [],
        elements: 0,
        bars: 0,
      };
      const add = (into: Samples, samples: Samples) => {
        into.sync.push(...samples.sync);
        into.frame.push(...samples.frame);
      };
      const per = Math.ceil(updates / rounds);
      for (let round = 0; round < rounds; round++) {
        await this.mount("empty", 0, 0);
        add(result.empty, await this.run("empty", per));
        await this.mount("timeline", 0, lanes);
        await this.run("playhead", 10); // warm-up
        add(result.noClips, await this.run("playhead", per));
        result.mount.push(await this.mount("timeline", clips, lanes));
        result.elements = document.querySelectorAll("*").length;
        result.bars = container.querySelectorAll("[data-testid=timeline-bar]").length;
        await this.run("playhead", 10); // warm-up
        add(result.playhead, await this.run("playhead", per));
        add(result.fresh, await this.run("playhead-fresh-lanes", per));
        add(result.zoom, await this.run("zoom", 6));
      }
      this.unmount();
      return result;
    },
  };
}

// Medians in milliseconds, for a browser driven without Playwright (`?view=bench&auto`): the
// result goes to the console.
async function autoRun(bench: BenchControls) {
  const result = await bench.suite({ clips: 5000, lanes: 8, updates: 300, rounds: 4 });
  const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];
  const line = (name: string, s: Samples) =>
    `${name}: commit+layout ${median(s.sync).toFixed(3)} ms, whole frame ${median(s.frame).toFixed(3)} ms`;
  console.log(
    [
      `timeline bench (${navigator.userAgent}; isolated ${crossOriginIsolated}):`,
      `first draw ${median(result.mount).toFixed(1)} ms`,
      line("empty React update", result.empty),
      line("play head update, no clips", result.noClips),
      line("play head update, 5000 clips", result.playhead),
      line("play head update, lanes rebuilt", result.fresh),
      line("zoom step", result.zoom),
    ].join("\n"),
  );
}

const container = document.getElementById("root");
if (container) {
  const params = new URLSearchParams(location.search);
  if (params.get("view") === "bench") {
    window.__bench = benchControls(container);
    if (params.has("auto")) void autoRun(window.__bench);
  } else {
    createRoot(container).render(
      <StrictMode>
        <Demo />
      </StrictMode>,
    );
  }
}
