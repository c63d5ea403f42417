import { describe, expect, it } from "vitest";
import { NOT_A_VIDEO } from "../../widgets/player/videoFacts";
import { mayAdd, NOT_A_VIDEO_WARNING } from "./playableCheck";

describe("the check before a file is added", () => {
  // [what the core answers, what the user answers, asked?, may add?]
  const cases: [string, unknown, boolean, boolean, boolean][] = [
    ["a video", null, false, false, true],
    ["not a video, user says yes", NOT_A_VIDEO, true, true, true],
    ["not a video, user says no", NOT_A_VIDEO, false, true, false],
    [
      "no ffprobe: nothing known about the file",
      "ffprobe was not found beside FFmpeg or on PATH.",
      false,
      false,
      true,
    ],
    ["a file that is gone", "No such file or directory (os error 2)", false, false, true],
  ];
  it.each(cases)("%s", async (_what, failure, yes, asked, added) => {
    const questions: string[] = [];
    const result = await mayAdd("/v/a.mp4", {
      facts: async () => {
        if (failure) throw failure;
        return {};
      },
      ask: async (message) => {
        questions.push(message);
        return yes;
      },
    });
    expect(result).toBe(added);
    expect(questions).toEqual(asked ? [NOT_A_VIDEO_WARNING] : []);
  });
});
