import { describe, expect, it } from "vitest";
import {
  FILE_MISSING,
  NOT_SUPPORTED,
  type Unplayable,
  type WatchedPlayer,
  watchUnplayable,
} from "./unplayable";

class FakeVideo extends EventTarget implements WatchedPlayer {
  error: { code: number } | null = null;
  src: string | null = "http://127.0.0.1:48765/video?path=%2Fa.mp4";
  getAttribute(name: string) {
    return name === "src" ? this.src : null;
  }
  fail() {
    this.error = { code: 4 };
    this.dispatchEvent(new Event("error"));
  }
  start() {
    this.error = null;
    this.dispatchEvent(new Event("loadstart"));
  }
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

function watch(files: Record<string, boolean | "broken">, path: string | null = "/a.mp4") {
  const video = new FakeVideo();
  const reports: (Unplayable | null)[] = [];
  let current = path;
  const asked: string[] = [];
  const stop = watchUnplayable(
    video,
    () => current,
    (state) => reports.push(state),
    async (p) => {
      asked.push(p);
      const answer = files[p];
      if (answer === "broken") throw "bridge down";
      return answer ?? false;
    },
  );
  return { video, reports, asked, stop, setPath: (p: string) => (current = p) };
}

describe("the notice of a video that cannot be played", () => {
  it.each([
    ["a file that is gone", {}, FILE_MISSING],
    ["a file that is there", { "/a.mp4": true }, NOT_SUPPORTED],
  ] as const)("names the reason for %s", async (_name, files, reason) => {
    const { video, reports, asked } = watch(files);
    video.fail();
    expect(reports).toEqual([{ reason: null }]);
    await flush();
    expect(asked).toEqual(["/a.mp4"]);
    expect(reports.at(-1)).toEqual({ reason });
  });

  it("goes when the player starts on a source; a late answer for the old one is dropped", async () => {
    const { video, reports, setPath } = watch({ "/b.mp4": true });
    video.fail();
    setPath("/b.mp4");
    video.start();
    await flush();
    expect(reports).toEqual([{ reason: null }, null]);
    video.fail();
    await flush();
    expect(reports.at(-1)).toEqual({ reason: NOT_SUPPORTED });
  });

  it("keeps the first line alone when the reason cannot be found", async () => {
    const unknownPath = watch({}, null);
    unknownPath.video.fail();
    const broken = watch({ "/a.mp4": "broken" });
    broken.video.fail();
    await flush();
    expect(unknownPath.reports).toEqual([{ reason: null }]);
    expect(broken.reports).toEqual([{ reason: null }]);
  });

  it("says nothing for a player stopped on purpose, or after watching ends", async () => {
    const stopped = watch({});
    stopped.video.src = null;
    stopped.video.fail();
    const ended = watch({});
    ended.stop();
    ended.video.fail();
    await flush();
    expect(stopped.reports).toEqual([]);
    expect(ended.reports).toEqual([]);
  });
});
