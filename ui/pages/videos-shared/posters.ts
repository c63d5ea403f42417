// Poster frames for the video cards: asked of the core once per file while the page lives;
// one the core still makes arrives later with the "video_poster" event.
import { useEffect, useState } from "react";
import { getVideoPoster, onVideoPoster, type PosterAnswer } from "../../native/commands";

export type PosterView =
  | { state: "loading" }
  | { state: "ready"; url: string }
  // No file at the path.
  | { state: "missing" }
  // A file without a picture that can be taken.
  | { state: "failed" };

const LOADING: PosterView = { state: "loading" };
const known = new Map<string, PosterView>();
const waiting = new Map<string, Set<() => void>>();
let listening = false;

function settle(path: string, view: PosterView): void {
  known.set(path, view);
  for (const notify of waiting.get(path) ?? []) notify();
}

// The poster event is listened to from the first card on, for as long as the page lives.
function listenOnce(): void {
  if (listening) return;
  try {
    onVideoPoster(({ path, url }) =>
      settle(path, url ? { state: "ready", url } : { state: "failed" }),
    );
    listening = true;
  } catch (error) {
    console.error("Poster events unavailable:", error);
  }
}

// What a card shows for a poster answer: the poster, a placeholder, or the wait for the event.
export function posterView(answer: PosterAnswer): PosterView | null {
  switch (answer.state) {
    case "ready":
      return answer.url ? { state: "ready", url: answer.url } : { state: "failed" };
    case "missing":
      return { state: "missing" };
    case "failed":
      return { state: "failed" };
    default:
      return null;
  }
}

function ask(path: string): void {
  if (known.has(path)) return;
  known.set(path, LOADING);
  getVideoPoster(path).then(
    (answer) => {
      const view = posterView(answer);
      // The event may have come first; it is never overruled by "pending".
      if (view && known.get(path) === LOADING) settle(path, view);
    },
    (error) => {
      console.error("Poster error:", error);
      settle(path, { state: "failed" });
    },
  );
}

export function usePoster(path: string): PosterView {
  const [, redraw] = useState(0);
  useEffect(() => {
    listenOnce();
    const notify = () => redraw((n) => n + 1);
    const set = waiting.get(path) ?? new Set<() => void>();
    waiting.set(path, set);
    set.add(notify);
    ask(path);
    notify();
    return () => {
      set.delete(notify);
    };
  }, [path]);
  return known.get(path) ?? LOADING;
}
