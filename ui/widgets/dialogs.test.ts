import { afterEach, describe, expect, it } from "vitest";
import {
  askAnswer,
  askButtons,
  askDialog,
  buttonsArgument,
  confirmBox,
  openFileDialog,
} from "./dialogs";

// A stand-in for the injected window: records calls, answers in order.
function fakeWindow(answers: unknown[], extra: Record<string, unknown> = {}) {
  const calls: [string, Record<string, unknown>][] = [];
  // biome-ignore lint/suspicious/noExplicitAny: a stand-in for the page's window
  (globalThis as any).window = {
    __TIVRA_IPC__: async (cmd: string, args: Record<string, unknown>) => {
      calls.push([cmd, JSON.parse(JSON.stringify(args))]);
      return answers.shift();
    },
    ...extra,
  };
  return calls;
}

afterEach(() => {
  // biome-ignore lint/suspicious/noExplicitAny: test cleanup of the stand-in
  delete (globalThis as any).window;
});

describe("dialog buttons", () => {
  it.each([
    ["YesNo", "YesNo"],
    ["OkCancel", "OkCancel"],
    [{ ok: "Save" }, { OkCustom: "Save" }],
    [{ ok: "Delete", cancel: "Keep" }, { OkCancelCustom: ["Delete", "Keep"] }],
    [
      { yes: "Save", no: "Discard", cancel: "Back" },
      { YesNoCancelCustom: ["Save", "Discard", "Back"] },
    ],
  ] as const)("%j is sent as %j", (buttons, sent) => {
    expect(buttonsArgument(buttons)).toEqual(sent);
  });

  it.each([
    [{}, "YesNo", "Yes"],
    [{ title: "Delete Video", kind: "warning" as const }, "YesNo", "Yes"],
    [{ okLabel: "Delete", cancelLabel: "Keep" }, { OkCancelCustom: ["Delete", "Keep"] }, "Delete"],
    [{ okLabel: "Delete" }, { OkCancelCustom: ["Delete", "No"] }, "Delete"],
    [{ cancelLabel: "Keep" }, { OkCancelCustom: ["Yes", "Keep"] }, "Yes"],
  ])("ask %j sends %j and confirms on %j", (options, buttons, confirming) => {
    expect(askButtons(options)).toEqual({ buttons, confirming });
  });

  it.each([
    ["Yes", "Yes", true],
    ["No", "Yes", false],
    ["Ok", "Yes", false],
    ["yes", "Yes", false],
    [null, "Yes", false],
    ["Delete", "Delete", true],
    ["Yes", "Delete", false],
  ])("answer %j with confirming label %j is %j", (answer, confirming, yes) => {
    expect(askAnswer(answer, confirming)).toBe(yes);
  });
});

describe("dialog operations", () => {
  it("sends the ask arguments to the message command", async () => {
    const calls = fakeWindow(["Yes", "Keep", "No"]);
    expect(await askDialog("Delete it?", { title: "Delete Video", kind: "warning" })).toBe(true);
    expect(await askDialog("Delete it?", { okLabel: "Delete", cancelLabel: "Keep" })).toBe(false);
    expect(await askDialog("Really?", "Question")).toBe(false);
    expect(calls).toEqual([
      [
        "plugin:dialog|message",
        { message: "Delete it?", title: "Delete Video", kind: "warning", buttons: "YesNo" },
      ],
      [
        "plugin:dialog|message",
        { message: "Delete it?", buttons: { OkCancelCustom: ["Delete", "Keep"] } },
      ],
      ["plugin:dialog|message", { message: "Really?", title: "Question", buttons: "YesNo" }],
    ]);
  });

  it("passes file dialog options unchanged and reads a cancel as null", async () => {
    const options = {
      multiple: false,
      directory: false,
      filters: [{ name: "Video", extensions: ["mp4", "mov", "mkv", "avi", "m4v"] }],
    };
    const calls = fakeWindow(["/m/final.mp4", undefined]);
    expect(await openFileDialog(options)).toBe("/m/final.mp4");
    expect(await openFileDialog(options)).toBeNull();
    expect(calls).toEqual([
      ["plugin:dialog|open", { options }],
      ["plugin:dialog|open", { options }],
    ]);
  });

  it.each([
    ["the desktop's promise of true", async () => true, true],
    ["the desktop's promise of false", async () => false, false],
    ["a plain browser's boolean", () => true, true],
  ])("confirmBox waits for %s", async (_what, confirm, answer) => {
    fakeWindow([], { confirm });
    expect(await confirmBox("Delete?")).toBe(answer);
  });
});
