import { describe, expect, it } from "vitest";
import {
  afterSeek,
  goToStart,
  IDLE,
  type PlayerOrder,
  type PlayState,
  playClip,
  playList,
  type Step,
  timeReport,
} from "./playQueue";

interface C {
  id: string;
  type_name: string;
  start: number;
  end: number;
}
const a: C = { id: "a", type_name: "Attack", start: 1, end: 2.5 };
const b: C = { id: "b", type_name: "Attack", start: 5, end: 6.5 };
const c: C = { id: "c", type_name: "Defence", start: 9, end: 10.5 };
const x: C = { id: "x", type_name: "Set piece", start: 20, end: 21 };

type Event = ["list", C[]] | ["play", C] | ["time", number] | ["seek"] | ["go", C];

// What a test looks at after an event: the current clip, the queue position, the label and
// what the player was told.
type Seen = [current: string | null, position: number | null, label: string | null, PlayerOrder];

function run(events: Event[]): Seen[] {
  let state: PlayState<C> = IDLE;
  const seen: Seen[] = [];
  for (const event of events) {
    let step: Step<C> | null;
    switch (event[0]) {
      case "list":
        step = playList(state, event[1]);
        break;
      case "play":
        step = playClip(state, event[1]);
        break;
      case "time":
        step = timeReport(state, event[1]);
        break;
      case "seek":
        step = { state: afterSeek(state), order: {} };
        break;
      case "go":
        step = goToStart(state, event[1]);
        break;
    }
    if (step) state = step.state;
    seen.push([state.current?.id ?? null, state.position, state.nowPlaying, step?.order ?? {}]);
  }
  return seen;
}

const play = (seekTo: number): PlayerOrder => ({ seekTo, play: true });
const advance = (seekTo: number): PlayerOrder => ({ pause: true, seekTo, play: true });
const stop: PlayerOrder = { pause: true };

describe("play queue", () => {
  it.each<{ name: string; events: Event[]; seen: Seen[] }>([
    {
      name: "a list plays each clip to its end, pausing and moving on, then clears",
      events: [
        ["list", [a, b, c]],
        ["time", 2.4],
        ["time", 2.5],
        ["time", 6.6],
        ["time", 10.5],
      ],
      seen: [
        ["a", 0, "Attack", play(1)],
        ["a", 0, "Attack", {}],
        ["b", 1, "Attack", advance(5)],
        ["c", 2, "Defence", advance(9)],
        [null, null, null, stop],
      ],
    },
    {
      name: "a seek makes no clip current, so the player plays on past the end",
      events: [["list", [a, b, c]], ["time", 2.5], ["seek"], ["time", 6.5], ["time", 12]],
      seen: [
        ["a", 0, "Attack", play(1)],
        ["b", 1, "Attack", advance(5)],
        [null, 1, "Attack", {}],
        [null, 1, "Attack", {}],
        [null, 1, "Attack", {}],
      ],
    },
    {
      name: "an interrupted queue resumes after the next card play ends",
      events: [
        ["list", [a, b, c]],
        ["time", 2.5],
        ["seek"],
        ["play", x],
        ["time", 21],
        ["time", 10.6],
      ],
      seen: [
        ["a", 0, "Attack", play(1)],
        ["b", 1, "Attack", advance(5)],
        [null, 1, "Attack", {}],
        ["x", 1, "Set piece", play(20)],
        ["c", 2, "Defence", advance(9)],
        [null, null, null, stop],
      ],
    },
    {
      name: "go to start pauses at the start, keeps the queue and labels the clip",
      events: [
        ["list", [a, b]],
        ["go", b],
        ["time", 7],
        ["play", a],
        ["time", 2.5],
      ],
      seen: [
        ["a", 0, "Attack", play(1)],
        [null, 0, "Attack", { pause: true, seekTo: 5 }],
        [null, 0, "Attack", {}],
        ["a", 0, "Attack", play(1)],
        ["b", 1, "Attack", advance(5)],
      ],
    },
    {
      name: "one clip without a queue stops at its end; a move past the end counts too",
      events: [
        ["play", x],
        ["time", 19],
        ["time", 35],
      ],
      seen: [
        ["x", null, "Set piece", play(20)],
        ["x", null, "Set piece", {}],
        [null, null, null, stop],
      ],
    },
    {
      name: "a card play during a queue's last clip ends the queue with that card",
      events: [
        ["list", [a, b]],
        ["time", 3],
        ["play", x],
        ["time", 21],
      ],
      seen: [
        ["a", 0, "Attack", play(1)],
        ["b", 1, "Attack", advance(5)],
        ["x", 1, "Set piece", play(20)],
        [null, null, null, stop],
      ],
    },
    {
      name: "an empty list plays nothing; a report without a current clip changes nothing",
      events: [
        ["list", []],
        ["time", 100],
      ],
      seen: [
        [null, null, null, {}],
        [null, null, null, {}],
      ],
    },
  ])("$name", ({ events, seen }) => {
    expect(run(events)).toEqual(seen);
  });
});
