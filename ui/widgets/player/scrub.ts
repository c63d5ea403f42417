// Seeks that follow a dragged play head. A player told a new time while it still seeks drops
// the picture it was looking for and shows none until the drag stops; here a seek asked for
// meanwhile waits until the running one has shown its picture, and only the latest waits.
// So the picture follows the play head as fast as the player can seek (with a fast-seek copy,
// many pictures a second).

// The part of a video element used here.
export interface ScrubElement extends EventTarget {
  currentTime: number;
}

// How long a seek may take before the next one goes anyway.
const SEEK_PATIENCE_MS = 1000;

class Scrub {
  private waiting: number | null = null;
  private busy = false;
  private release: (() => void) | null = null;

  constructor(private readonly video: ScrubElement) {}

  to(seconds: number): void {
    if (this.busy) this.waiting = seconds;
    else this.go(seconds);
  }

  // A seek of the page's own: what waited is dropped.
  drop(): void {
    this.waiting = null;
  }

  private go(seconds: number): void {
    this.busy = true;
    const video = this.video;
    const done = () => {
      this.release?.();
      // The picture is drawn at the next frame; then the next seek goes.
      requestAnimationFrame(() => {
        this.busy = false;
        const next = this.waiting;
        this.waiting = null;
        if (next !== null) this.go(next);
      });
    };
    const timer = setTimeout(done, SEEK_PATIENCE_MS);
    video.addEventListener("seeked", done, { once: true });
    this.release = () => {
      clearTimeout(timer);
      video.removeEventListener("seeked", done);
      this.release = null;
    };
    video.currentTime = seconds;
  }
}

const scrubs = new WeakMap<ScrubElement, Scrub>();

function scrubOf(video: ScrubElement): Scrub {
  let scrub = scrubs.get(video);
  if (!scrub) {
    scrub = new Scrub(video);
    scrubs.set(video, scrub);
  }
  return scrub;
}

// Moves the player to `seconds` as part of a drag.
export function scrubTo(video: ScrubElement, seconds: number): void {
  scrubOf(video).to(seconds);
}

// A seek that is not part of a drag: the drag's waiting seek must not follow it.
export function dropScrub(video: ScrubElement): void {
  scrubs.get(video)?.drop();
}
