// The steps of playing clips in the analysis page's one player: one clip, a list one clip
// after another, and what a time report, a seek or "Go to start" does to what plays. Each step
// is a pure function of the state and a time; the page's controller (analysisController.ts)
// carries them out.

export interface QueueClip {
  type_name: string;
  start: number;
  end: number;
}

export interface PlayState<C extends QueueClip> {
  // Clips to play one after another, and the entry that plays (null: none).
  queue: readonly C[];
  position: number | null;
  // The clip whose end stops the player.
  current: C | null;
  // Shown in the timeline's header.
  nowPlaying: string | null;
}

// What the player is told to do, in this order: pause, move to a time, play.
export interface PlayerOrder {
  pause?: boolean;
  seekTo?: number;
  play?: boolean;
}

export interface Step<C extends QueueClip> {
  state: PlayState<C>;
  order: PlayerOrder;
}

export const IDLE: PlayState<never> = {
  queue: [],
  position: null,
  current: null,
  nowPlaying: null,
};

// Plays one clip from its start; the queue and its position stay as they are.
export function playClip<C extends QueueClip>(state: PlayState<C>, clip: C): Step<C> {
  return {
    state: { ...state, current: clip, nowPlaying: clip.type_name },
    order: { seekTo: clip.start, play: true },
  };
}

// Plays a list from its first clip, labelled with that clip's type (for a lane's list, the
// lane's clip type); null for an empty list.
export function playList<C extends QueueClip>(
  state: PlayState<C>,
  list: readonly C[],
): Step<C> | null {
  const first = list[0];
  if (!first) return null;
  return playClip({ ...state, queue: list, position: 0 }, first);
}

// A time report of the player. At or past the current clip's end the player pauses, then
// the queue moves on to its next entry or, after its last, everything is cleared.
export function timeReport<C extends QueueClip>(state: PlayState<C>, time: number): Step<C> {
  const { current, queue, position } = state;
  if (!current || !(time >= current.end)) return { state, order: {} };
  if (position !== null && position < queue.length - 1) {
    const next = queue[position + 1];
    return {
      state: { queue, position: position + 1, current: next, nowPlaying: next.type_name },
      order: { pause: true, seekTo: next.start, play: true },
    };
  }
  return { state: IDLE, order: { pause: true } };
}

// The player paused at the clip's start; the queue stays, so that it can resume later.
export function goToStart<C extends QueueClip>(state: PlayState<C>, clip: C): Step<C> {
  return {
    state: { ...state, current: null, nowPlaying: clip.type_name },
    order: { pause: true, seekTo: clip.start },
  };
}

// A seek (arrow keys, timeline) makes no clip current and leaves the queue.
export function afterSeek<C extends QueueClip>(state: PlayState<C>): PlayState<C> {
  return state.current ? { ...state, current: null } : state;
}
