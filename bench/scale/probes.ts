// What the scale benchmark runs inside the page. Each function is handed to the page whole
// (Playwright sends its source), so it uses nothing from outside its own body but the frame
// end that bench/lib/frame.ts installs in every page (window.__benchFrameEnd).
//
// Times are the page's own clock (performance.now(), from the start of the navigation):
// - an action starts at the input event's time stamp (the moment the browser took the click,
//   key or release, before any handler ran) and ends at the end of the first frame painted
//   after the page shows the change (a requestAnimationFrame callback, then a message posted
//   from it, which runs once that frame's style, layout and paint are done);
// - a page load ends at the same frame end once its content is there ("shown"), and is
//   "usable" when the main thread then stays free of long tasks (50 ms or more) for 500 ms:
//   the end of the last long task before that quiet stretch, or the frame end if none came.
import "../lib/frame";

// Installed before every document of the context loads: watches the long tasks, and resolves
// `window.__scaleLoad` when the page of the address shows its content.
export function installLoadProbe(): void {
  interface LoadTimes {
    page: string;
    shown: number;
    frame: number;
    usable: number;
  }
  const w = window as unknown as {
    __scaleLoad?: Promise<LoadTimes | null>;
    __scaleLongTasks?: { start: number; end: number }[];
  };
  const longTasks: { start: number; end: number }[] = [];
  w.__scaleLongTasks = longTasks;
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        longTasks.push({ start: entry.startTime, end: entry.startTime + entry.duration });
      }
    }).observe({ type: "longtask", buffered: true });
  } catch {
    // No long task timing: "usable" is then the frame end.
  }
  const path = location.pathname;
  const exists = (selector: string) => document.querySelector(selector) !== null;
  const testId = (id: string) => `[data-testid="${id}"]`;
  const countIn = (id: string) => Number(document.querySelector(testId(id))?.textContent ?? 0);
  let page = "";
  let shown: () => boolean = () => false;
  if (/^\/projects\/[^/]+\/playback$/.test(path)) {
    page = "playback";
    shown = () =>
      exists(testId("clip-card")) &&
      [...document.querySelectorAll("h2")].some((h) =>
        /^Clips \([1-9]\d* clips?\)$/.test(h.textContent ?? ""),
      );
  } else if (/^\/videos\/[^/]+\/analysis$/.test(path)) {
    page = "analysis";
    // The cards with their count, and the timeline, drawn once the player knows the length.
    shown = () => {
      const timeline = document.querySelector(testId("clip-timeline"));
      return (
        countIn("clip-count") > 0 &&
        exists(testId("clip-card")) &&
        timeline !== null &&
        timeline.querySelector(`${testId("timeline-bar")}, canvas`) !== null
      );
    };
  } else if (path === "/videos") {
    page = "library";
    shown = () => exists(testId("video-card"));
  }
  if (!page) return;
  w.__scaleLoad = new Promise<LoadTimes | null>((resolve) => {
    let done = false;
    const check = async () => {
      if (done || !shown()) return;
      done = true;
      observer.disconnect();
      clearTimeout(timer);
      const shownAt = performance.now();
      const frame = await window.__benchFrameEnd();
      // Wait for 500 ms without a long task, at most 10 s.
      for (;;) {
        const lastEnd = Math.max(frame, ...longTasks.map((task) => task.end));
        const now = performance.now();
        if (now - lastEnd >= 500 || now - frame > 10_000) {
          resolve({ page, shown: shownAt, frame, usable: lastEnd });
          return;
        }
        await new Promise((r) => setTimeout(r, 50));
      }
    };
    const observer = new MutationObserver(check);
    const timer = setTimeout(() => {
      observer.disconnect();
      resolve(null);
    }, 60_000);
    observer.observe(document, { childList: true, subtree: true, characterData: true });
  });
}

// What an action waits for after its input.
export type Until =
  // The "Clips (…)" heading (playback) reads otherwise.
  | { kind: "heading" }
  // The text of the element with this test id reads otherwise.
  | { kind: "text"; testId: string }
  // The card of `moved` now stands after the card of `past`.
  | { kind: "after"; moved: string; past: string }
  // The first clip card in the page is another one.
  | { kind: "firstCard" }
  // One clip more: a bar more in the timeline; where the timeline has no bar elements (one
  // canvas), the count of shown clips by "CLIPS" is one higher.
  | { kind: "newClip" }
  // The focused field has taken the typed text (its input event has been handled).
  | { kind: "input" };

export interface ArmOptions {
  // The input event whose time stamp starts the measure: "click", "keydown", "pointerup",
  // "change"; "playlistRead" starts when the playlist's items arrive from the SQL bridge
  // instead (the database read left out), the change of the list being the input; a page
  // that shows the playlist without reading it (rows it kept) is timed from the change.
  start: "click" | "keydown" | "pointerup" | "change" | "playlistRead";
  until: Until;
}

export interface ActionTimes {
  // From the start to the change in the page, with its layout.
  shown: number;
  // From the start to the end of the frame that shows it.
  frame: number;
  // From the input to that frame end (differs from `frame` only for "playlistRead").
  total: number;
}

// Sets up one measure; the caller then gives the input and reads `window.__scaleAction`.
export function armAction({ start, until }: ArmOptions): void {
  const w = window as unknown as {
    __scaleAction?: Promise<ActionTimes>;
    __scalePlaylistReading?: () => void;
    __scalePlaylistRead?: (at: number) => void;
    __scaleFetchWrapped?: boolean;
  };
  const testId = (id: string) => `[data-testid="${id}"]`;
  const heading = () =>
    [...document.querySelectorAll("h2")].find((h) => h.textContent?.startsWith("Clips ("))
      ?.textContent ?? null;
  const textOf = (id: string) => document.querySelector(testId(id))?.textContent ?? null;
  const card = (id: string) =>
    document.querySelector(`${testId("clip-card")}[data-clip-id="${CSS.escape(id)}"]`);
  const firstCard = () =>
    document.querySelector(testId("clip-card"))?.getAttribute("data-clip-id") ?? null;
  const bars = () =>
    document.querySelector(testId("clip-timeline"))?.querySelectorAll(testId("timeline-bar"))
      .length ?? 0;
  const shownCount = () => Number(textOf("clip-count") ?? 0);

  // The state before the input, and the test that the page has answered it.
  let done: () => boolean;
  switch (until.kind) {
    case "heading": {
      const before = heading();
      done = () => heading() !== before;
      break;
    }
    case "text": {
      const before = textOf(until.testId);
      done = () => textOf(until.testId) !== before;
      break;
    }
    case "after":
      done = () => {
        const moved = card(until.moved);
        const past = card(until.past);
        return (
          moved !== null &&
          past !== null &&
          (past.compareDocumentPosition(moved) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0
        );
      };
      break;
    case "firstCard": {
      const before = firstCard();
      done = () => firstCard() !== before;
      break;
    }
    case "newClip": {
      const barsBefore = bars();
      const countBefore = shownCount();
      done = () =>
        barsBefore > 0 || bars() > 0 ? bars() > barsBefore : shownCount() > countBefore;
      break;
    }
    case "input":
      done = () => false;
      break;
  }

  // The playlist's items, as the development server's SQL bridge hands them to the page: its
  // calls are fetches to /ipc, whose answer the page reads with json().
  if (start === "playlistRead" && !w.__scaleFetchWrapped) {
    const fetchOriginal = window.fetch.bind(window);
    window.fetch = async (resource, init) => {
      const body = typeof init?.body === "string" ? init.body : "";
      if (resource !== "/ipc" || !body.includes("FROM project_playlist_items")) {
        return fetchOriginal(resource, init);
      }
      w.__scalePlaylistReading?.();
      const answer = await fetchOriginal(resource, init);
      const parsed: unknown = JSON.parse(await answer.text());
      return {
        status: answer.status,
        ok: answer.ok,
        json: async () => {
          w.__scalePlaylistRead?.(performance.now());
          return parsed;
        },
      } as Response;
    };
    w.__scaleFetchWrapped = true;
  }

  w.__scaleAction = new Promise<ActionTimes>((resolve, reject) => {
    let input: number | null = null;
    let t0: number | null = null;
    // While the playlist's items are on their way, the page cannot show them yet.
    let reading = false;
    let finished = false;
    const timer = setTimeout(() => {
      observer.disconnect();
      reject(new Error(`no answer to the ${start} within 30 s (${until.kind})`));
    }, 30_000);
    const finish = async () => {
      if (finished || t0 === null) return;
      finished = true;
      observer.disconnect();
      clearTimeout(timer);
      document.body.getBoundingClientRect();
      const shownAt = performance.now();
      const frame = await window.__benchFrameEnd();
      const from = t0;
      resolve({ shown: shownAt - from, frame: frame - from, total: frame - (input ?? from) });
    };
    const observer = new MutationObserver(() => {
      if (t0 !== null && !reading && done()) finish();
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    const inputType = start === "playlistRead" ? "change" : start;
    window.addEventListener(
      inputType,
      (event) => {
        input = event.timeStamp;
        t0 = input;
        if (until.kind === "input") {
          // Bubbling to the window comes after the page's own handlers.
          window.addEventListener("input", () => finish(), { once: true });
        }
      },
      { capture: true, once: true },
    );
    if (start === "playlistRead") {
      w.__scalePlaylistReading = () => {
        w.__scalePlaylistReading = undefined;
        reading = true;
      };
      w.__scalePlaylistRead = (at) => {
        w.__scalePlaylistRead = undefined;
        reading = false;
        t0 = at;
        // The page may already show the new order in the same task.
        queueMicrotask(() => {
          if (done()) finish();
        });
      };
    }
  });
  // A failed measure is read by the caller; it must not also be an unhandled rejection.
  w.__scaleAction.catch(() => {});
}
