import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { ClipTimeline, type ClipTimelineProps } from "./ClipTimeline";
import { ANALYSIS_TIMELINE, PLAYBACK_TIMELINE } from "./settings";
import type { TimelineLane } from "./types";

const attack: TimelineLane = {
  id: 1,
  name: "Attack",
  clips: [
    { id: "a1", type_name: "Attack", start: 10, end: 10.2 },
    { id: "a2", type_name: "Attack", start: 75.3, end: 90 },
  ],
};
const setPiece: TimelineLane = { id: 2, name: "Set piece", clips: [] };

function render(overrides: Partial<ClipTimelineProps> = {}): string {
  const props: ClipTimelineProps = {
    settings: ANALYSIS_TIMELINE,
    duration: 600,
    playHeadTime: 75.3,
    lanes: [attack, setPiece],
    hasClipTypes: true,
    shownClipCount: 2,
    nowPlayingLabel: null,
    onSeek: () => {},
    onGoToClip: () => {},
    onPlayAll: () => {},
    onPlayLane: () => {},
    ...overrides,
  };
  return renderToStaticMarkup(<ClipTimeline {...props} />);
}

function count(html: string, needle: string): number {
  return html.split(needle).length - 1;
}

// The opening tags of the elements with this test id.
function tags(html: string, testId: string): string[] {
  return html.match(new RegExp(`<[^>]*data-testid="${testId}"[^>]*>`, "g")) ?? [];
}

describe("ClipTimeline drawing", () => {
  it.each([
    ["no duration yet", { duration: 0 }],
    ["a duration the player could not read", { duration: Number.NaN }],
    ["no clip types", { hasClipTypes: false }],
    ["no lane on the analysis page", { lanes: [] }],
  ])("draws nothing with %s", (_name, overrides) => {
    expect(render(overrides)).toBe("");
  });

  it("draws the playback page's timeline without lanes", () => {
    expect(render({ settings: PLAYBACK_TIMELINE, lanes: [] })).toContain("clip-timeline");
  });

  it("places bars at start × zoom, at least 4 wide, with the clip's tooltip", () => {
    const bars = tags(render(), "timeline-bar");
    expect(bars).toHaveLength(2);
    expect(bars[0]).toContain('title="Attack 0:10.00 - 0:10.19"');
    expect(bars[0]).toContain("margin-left:40px;width:4px;margin-top:6px;height:20px");
    expect(bars[1]).toContain('title="Attack 1:15.29 - 1:30.00"');
    expect(bars[1]).toContain("margin-left:301.2px;width:58.8");
  });

  it("marks a bar whose clip has drawings with a pencil, their number and a tooltip line", () => {
    const html = render({ drawingCount: (clip) => (clip.id === "a2" ? 2 : 0) });
    const bars = tags(html, "timeline-bar");
    expect(bars[0]).toContain('title="Attack 0:10.00 - 0:10.19"');
    expect(bars[1]).toContain('title="Attack 1:15.29 - 1:30.00 · 2 drawings"');
    expect(html.match(/data-testid="bar-drawings"[^>]*>([^<]*)</g)).toEqual([
      'data-testid="bar-drawings">✎2<',
    ]);
  });

  it("draws ten minutes as a 2400-wide track with 21 ruler ticks", () => {
    const html = render();
    expect(tags(html, "timeline-tracks")[0]).toContain("width:2400px");
    const ticks = tags(html, "timeline-tick");
    expect(ticks).toHaveLength(21);
    expect(ticks.filter((t) => t.includes("tl-minute"))).toHaveLength(11);
    expect(html).toContain(">00:30</div>");
    expect(html).toContain(">10:00</div>");
  });

  it("puts the play head at 140 + time × zoom", () => {
    expect(tags(render(), "timeline-playhead")[0]).toContain("translateX(441.2px)");
  });

  it("separates every lane but the last", () => {
    const html = render({ lanes: [attack, setPiece, { ...setPiece, id: 3, name: "Foul" }] });
    const separated = (id: string) => tags(html, id).map((t) => t.includes("tl-separator"));
    expect(separated("timeline-lane")).toEqual([true, true, false]);
    expect(separated("timeline-lane-label")).toEqual([true, true, false]);
  });

  it("shows the header: play-all with the count, zoom text and play head time", () => {
    const html = render({ nowPlayingLabel: "Attack" });
    expect(html).toContain('title="Play All Clips in Timeline"');
    expect(html).toMatch(/<\/svg>All \(2\)<\/button>/);
    expect(html).toContain("🎬 Now Playing: <strong>Attack</strong>");
    expect(html).toContain(">4x</span>");
    expect(html).toContain(">1:15.29</span>");
  });

  it("names the video in a bar's tooltip and beside the now-playing label, where one is given", () => {
    const twoVideos: TimelineLane = {
      id: 1,
      name: "Attack",
      clips: [
        { id: "a1", type_name: "Attack", start: 10, end: 10.5, video_name: "Match A" },
        { id: "b1", type_name: "Attack", start: 12, end: 13, video_name: "Match B" },
      ],
    };
    const html = render({
      settings: PLAYBACK_TIMELINE,
      lanes: [twoVideos],
      nowPlayingLabel: "Attack",
      nowPlayingVideo: "Match B",
    });
    expect(tags(html, "timeline-bar").map((t) => t.match(/title="([^"]*)"/)?.[1])).toEqual([
      "Attack 0:10.00 - 0:10.50 · Match A",
      "Attack 0:12.00 - 0:13.00 · Match B",
    ]);
    expect(html).toContain("🎬 Now Playing: <strong>Attack</strong>");
    expect(html).toContain(" · Match B</span>");
    expect(render({ nowPlayingLabel: "Attack" })).not.toContain("timeline-now-video");
  });

  it("hides play-all without shown clips and now-playing without a label", () => {
    const html = render({ shownClipCount: 0, nowPlayingLabel: null });
    expect(html).not.toContain("timeline-play-all");
    expect(html).not.toContain("Now Playing");
  });
});

describe("label column per page", () => {
  it("analysis page: play button and badge only on lanes with clips", () => {
    const html = render();
    const buttons = tags(html, "timeline-lane-play");
    expect(buttons).toHaveLength(1);
    expect(buttons[0]).toContain("width:18px;height:18px");
    expect(buttons[0]).toContain('title="All Attack clips play (2)"');
    expect(count(html, 'data-testid="timeline-lane-count"')).toBe(1);
    expect(html).toContain('title="Set piece"');
    expect(tags(html, "timeline-lane")[0]).toContain("height:32px");
  });

  it("playback page: play button and badge on every lane, no tooltip", () => {
    const html = render({ settings: PLAYBACK_TIMELINE, lanes: [attack, setPiece] });
    const buttons = tags(html, "timeline-lane-play");
    expect(buttons).toHaveLength(2);
    expect(buttons[0]).toContain("width:20px;height:20px");
    expect(buttons.some((b) => b.includes("title="))).toBe(false);
    expect(count(html, 'data-testid="timeline-lane-count"')).toBe(2);
    expect(html).toContain(">▶ All (2)</button>");
    expect(tags(html, "timeline-bar")[0]).toContain("margin-top:8px;height:24px");
    expect(tags(html, "timeline-lane")[0]).toContain("height:40px");
    expect(tags(html, "timeline-scroll")[0]).toContain("max-height:400px");
  });
});
