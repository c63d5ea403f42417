import { describe, expect, it } from "vitest";
import {
  type CodeKeyPress,
  type FocusedElement,
  type KeyAction,
  noteFieldSaves,
  routeCodeKey,
  routeKey,
} from "./keyRouting";

function element(tagName: string, attributes: Record<string, string> = {}): FocusedElement {
  return { tagName, getAttribute: (name) => attributes[name] ?? null };
}

const body = element("BODY");
const press = (key: string, mods: { ctrl?: boolean; meta?: boolean } = {}) => ({
  key,
  ctrlKey: mods.ctrl ?? false,
  metaKey: mods.meta ?? false,
});

describe("keys outside text entries", () => {
  // [key, ctrl, meta, editing, action]; a null action leaves the key to the browser.
  const cases: [string, boolean, boolean, boolean, KeyAction | null][] = [
    ["s", false, false, false, "mark-start"],
    ["S", false, false, false, "mark-start"],
    ["e", false, false, false, "mark-end"],
    ["E", false, false, false, "mark-end"],
    ["s", true, false, false, "save"],
    ["S", true, false, false, "save"],
    ["s", false, true, false, "save"],
    ["e", true, false, false, null],
    ["E", false, true, false, null],
    ["Escape", false, false, true, "cancel-edit"],
    ["Escape", true, false, true, "cancel-edit"],
    ["Escape", false, false, false, null],
    [" ", false, false, false, "toggle-play"],
    ["Space", false, false, false, "toggle-play"],
    [" ", true, false, false, "toggle-play"],
    ["ArrowLeft", false, false, false, "step-back"],
    ["ArrowRight", false, true, false, "step-forward"],
    ["ArrowUp", false, false, false, null],
    ["Enter", false, false, false, null],
    ["d", false, false, false, "draw"],
    ["x", false, false, false, null],
    // the key is the produced character, not the key's place on the keyboard
    ["ы", false, false, false, null],
  ];
  it.each(cases)("%j ctrl=%s meta=%s editing=%s → %s", (key, ctrl, meta, editing, action) => {
    const decision = routeKey(press(key, { ctrl, meta }), body, editing);
    expect(decision).toEqual({ action, preventDefault: action !== null, leaveField: false });
  });

  it.each([
    ["a drop-down list", element("SELECT")],
    ["a button", element("BUTTON")],
    ["the player", element("VIDEO")],
    ["nothing", null],
    ["an element that is not editable", element("DIV", { contenteditable: "false" })],
  ])("acts while %s has the focus", (_name, focused) => {
    expect(routeKey(press("s"), focused, false).action).toBe("mark-start");
    expect(routeKey(press(" "), focused, false).action).toBe("toggle-play");
  });
});

describe("the transport on the analysis page", () => {
  it("routes the transport's keys after the tagging keys", () => {
    const route = (key: string, shiftKey = false, ctrlKey = false) =>
      routeKey({ key, ctrlKey, metaKey: false, shiftKey }, body, false).action;
    expect(route("ArrowLeft", true)).toBe("step-back-1");
    expect(route("ArrowRight", true)).toBe("step-forward-1");
    expect(route("j")).toBe("slower");
    expect(route("l")).toBe("faster");
    expect(route("k")).toBe("pause");
    expect(route(",")).toBe("frame-back");
    expect(route(".")).toBe("frame-forward");
    expect(route("r")).toBe("loop");
    expect(route("?", true)).toBe("shortcuts");
    // S and E stay the tagging keys, with Shift too; Ctrl+R stays the browser's
    expect(route("S", true)).toBe("mark-start");
    expect(route("r", false, true)).toBeNull();
  });

  it("does nothing while a text field has the focus", () => {
    for (const key of ["j", "k", "l", ",", ".", "r", "?"]) {
      expect(routeKey(press(key), element("INPUT"), false).action).toBeNull();
    }
  });
});

describe("keys in text entries", () => {
  const entries: [string, FocusedElement][] = [
    ["a field", element("INPUT")],
    ["a check box (lower-case tag)", element("input", { type: "checkbox" })],
    ["a text area", element("TEXTAREA")],
    ["an editable element", element("DIV", { contenteditable: "true" })],
    ["a text box role", element("SPAN", { role: "textbox" })],
  ];

  it.each(entries)("%s swallows every shortcut", (_name, focused) => {
    for (const key of ["s", "e", " ", "ArrowLeft", "ArrowRight"]) {
      for (const ctrl of [false, true]) {
        expect(routeKey(press(key, { ctrl }), focused, true)).toEqual({
          action: null,
          preventDefault: false,
          leaveField: false,
        });
      }
    }
  });

  it.each(entries)("Escape in %s leaves it and cancels an open edit", (_name, focused) => {
    expect(routeKey(press("Escape"), focused, true)).toEqual({
      action: "cancel-edit",
      preventDefault: true,
      leaveField: true,
    });
    expect(routeKey(press("Escape"), focused, false)).toEqual({
      action: null,
      preventDefault: false,
      leaveField: true,
    });
  });
});

describe("keys in the note field", () => {
  // [key, ctrl, meta, composing, saves]
  const cases: [string, boolean, boolean, boolean, boolean][] = [
    ["s", true, false, false, true],
    ["S", true, false, false, true],
    ["s", false, true, false, true],
    ["Enter", false, false, false, true],
    ["Enter", false, false, true, false],
    ["s", false, false, false, false],
    ["e", false, false, false, false],
    ["e", true, false, false, false],
    [" ", false, false, false, false],
  ];
  it.each(cases)(
    "%j ctrl=%s meta=%s composing=%s → saves %s",
    (key, ctrl, meta, isComposing, saves) => {
      expect(noteFieldSaves({ ...press(key, { ctrl, meta }), isComposing })).toBe(saves);
    },
  );
});

describe("routeCodeKey", () => {
  const keys = new Set(["a", "7"]);
  const press = (key: string, more: Partial<CodeKeyPress> = {}): CodeKeyPress => ({
    key,
    ctrlKey: false,
    metaKey: false,
    ...more,
  });
  const element = (tagName: string, inside = false, attributes: Record<string, string> = {}) => ({
    tagName,
    getAttribute: (name: string) => attributes[name] ?? null,
    closest: () => (inside ? {} : null),
  });

  it.each([
    [press("a"), { action: "code", hotkey: "a", preventDefault: true }],
    [press("A"), { action: "code", hotkey: "a", preventDefault: true }],
    [press("7"), { action: "code", hotkey: "7", preventDefault: true }],
    // Held down: one clip only.
    [press("a", { repeat: true }), { action: null, preventDefault: true }],
    [press("b"), { action: null, preventDefault: false }],
    [press("a", { ctrlKey: true }), { action: null, preventDefault: false }],
    [press("a", { altKey: true }), { action: null, preventDefault: false }],
    [press("z", { ctrlKey: true }), { action: "undo-code", preventDefault: true }],
    [press("Z", { metaKey: true }), { action: "undo-code", preventDefault: true }],
    [press("z"), { action: null, preventDefault: false }],
    [press("Enter"), { action: null, preventDefault: false }],
  ])("%j on the page", (keyPress, decision) => {
    expect(routeCodeKey(keyPress, element("BODY"), keys)).toEqual(decision);
    expect(routeCodeKey(keyPress, null, keys)).toEqual(decision);
  });

  it.each([
    ["a text field", element("INPUT")],
    ["a text area", element("TEXTAREA")],
    ["an editable element", element("DIV", false, { contenteditable: "true" })],
    ["a drop-down list", element("SELECT")],
    ["a button in a form", element("BUTTON", true)],
  ])("does nothing in %s, Ctrl+Z included", (_, focused) => {
    expect(routeCodeKey(press("a"), focused, keys)).toEqual({
      action: null,
      preventDefault: false,
    });
    expect(routeCodeKey(press("z", { ctrlKey: true }), focused, keys).action).toBeNull();
  });
});
