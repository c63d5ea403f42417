import { describe, expect, it } from "vitest";
import { clip } from "../playback/model/testClips";
import { AnalysisController, type AnalysisElement } from "./analysisController";

// A player that records pauses and seeks; the test moves its time and plays its frames.
class FakePlayer extends EventTarget implements AnalysisElement {
  duration = 40;
  paused = true;
  log: string[] = [];
  private time = 0;
  get currentTime() {
    return this.time;
  }
  set currentTime(seconds: number) {
    this.time = seconds;
    this.log.push(`seek ${seconds}`);
  }
  async play() {
    this.paused = false;
  }
  pause() {
    this.paused = true;
    this.log.push(`pause ${this.time}`);
  }
  // Plays on to `seconds` and shows that frame.
  frameAt(seconds: number) {
    this.time = seconds;
    this.frame?.();
  }
  frame: (() => void) | undefined;
}

function setUp() {
  const video = new FakePlayer();
  const controller = new AnalysisController();
  controller.attach(video, (watch) => {
    video.frame = watch;
    return () => {
      video.frame = undefined;
    };
  });
  return { video, controller };
}

describe("AnalysisController", () => {
  it("stops a clip on the frame that reaches its end and moves the queue on", async () => {
    const { video, controller } = setUp();
    const a = clip("a", 1, "v1", 2, 3.5);
    const d = clip("d", 2, "v1", 10, 11.5);
    controller.playList([a, d]);
    expect(controller.getSnapshot()).toMatchObject({ currentId: "a", nowPlaying: "Attack" });
    await Promise.resolve();
    video.frameAt(3.2);
    expect(controller.getSnapshot().currentId).toBe("a");
    video.frameAt(3.52);
    expect(controller.getSnapshot()).toMatchObject({ currentId: "d", nowPlaying: "Defence" });
    expect(controller.playHead.get()).toBe(10);
    expect(video.log).toEqual(["seek 2", "pause 3.52", "seek 10"]);
  });

  it("loops between the marks while the loop is on, entering at START", async () => {
    const { video, controller } = setUp();
    video.currentTime = 20;
    controller.setMarks(4, 6);
    controller.setLoop(true);
    expect(video.currentTime).toBe(4);
    await video.play();
    video.frameAt(5.9);
    video.frameAt(6.01);
    expect(video.currentTime).toBe(4);
    // A mark set again inside the stretch leaves the player where it is.
    controller.setMarks(3.5, 6);
    expect(video.currentTime).toBe(4);
    controller.setLoop(false);
    video.frameAt(6.5);
    expect(video.currentTime).toBe(6.5);
    expect(video.log).toEqual(["seek 20", "seek 4", "seek 4"]);
  });
});
