import { describe, expect, it } from "vitest";
import { ADD_VIDEO_PLAY_TEXTS, LIBRARY_PLAY_TEXTS, type PlayTexts, streamFor } from "./streamUrl";

// Records what the page asks of the core, logs and shows; `failing` names commands that
// reject with a text.
function fakeDeps(failing: string[] = []) {
  const calls: string[] = [];
  const logs: string[] = [];
  const shown: string[] = [];
  return {
    calls,
    logs,
    shown,
    deps: {
      call: async (cmd: string, args: Record<string, unknown>) => {
        calls.push(`${cmd} ${JSON.stringify(args)}`);
        if (failing.includes(cmd)) throw `${cmd} failed`;
        if (cmd === "resolve_security_bookmark") return `/resolved${args.bookmark}`;
        return `http://127.0.0.1:48765/video?path=${encodeURIComponent(String(args.path))}`;
      },
      notify: (message: string) => shown.push(message),
      log: (label: string, error: unknown) => logs.push(`${label} ${error}`),
    },
  };
}

const texts: [string, PlayTexts][] = [
  ["library", LIBRARY_PLAY_TEXTS],
  ["add-video", ADD_VIDEO_PLAY_TEXTS],
];

describe.each(texts)("streamFor on the %s page", (_page, t) => {
  it.each([
    {
      bookmark: null,
      asked: ['get_video_stream_url {"path":"/m/a.mp4"}'],
      path: "/m/a.mp4",
      url: "%2Fm%2Fa.mp4",
    },
    {
      bookmark: "",
      asked: ['get_video_stream_url {"path":"/m/a.mp4"}'],
      path: "/m/a.mp4",
      url: "%2Fm%2Fa.mp4",
    },
    {
      bookmark: "/b.mp4",
      asked: [
        'resolve_security_bookmark {"bookmark":"/b.mp4"}',
        'get_video_stream_url {"path":"/resolved/b.mp4"}',
      ],
      path: "/resolved/b.mp4",
      url: "%2Fresolved%2Fb.mp4",
    },
  ])("plays from $bookmark as bookmark", async ({ bookmark, asked, path, url }) => {
    const fake = fakeDeps();
    const got = await streamFor({ path: "/m/a.mp4", bookmark }, t, fake.deps);
    expect(got).toEqual({ path, url: `http://127.0.0.1:48765/video?path=${url}` });
    expect(fake.calls).toEqual(asked);
    expect(fake.shown).toEqual([]);
  });

  it("tells of a lost bookmark, then of the failed play, and asks for no URL", async () => {
    const fake = fakeDeps(["resolve_security_bookmark"]);
    expect(await streamFor({ path: "/m/a.mp4", bookmark: "/m/a.mp4" }, t, fake.deps)).toBe(null);
    expect(fake.calls).toHaveLength(1);
    expect(fake.logs).toEqual([
      "Bookmark çözülemedi: resolve_security_bookmark failed",
      `${t.failedLabel} resolve_security_bookmark failed`,
    ]);
    expect(fake.shown).toEqual([t.bookmarkLost, t.failed]);
  });

  it("tells of a missing URL once", async () => {
    const fake = fakeDeps(["get_video_stream_url"]);
    expect(await streamFor({ path: "/m/a.mp4", bookmark: null }, t, fake.deps)).toBe(null);
    expect(fake.logs).toEqual([`${t.failedLabel} get_video_stream_url failed`]);
    expect(fake.shown).toEqual([t.failed]);
  });
});
