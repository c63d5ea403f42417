import { describe, expect, it } from "vitest";
import { alignOrder, arrangeShown, reorder } from "./shownList";
import { clip, ids } from "./testClips";

// a, b: Attack; c: Defence; d: Set piece.
const clips = [clip("a", 1), clip("b", 1), clip("c", 2), clip("d", 3)];
const pick = (names: string) => clips.filter((c) => names.includes(c.id));

describe("alignOrder", () => {
  it.each([
    { order: "", base: "abcd", aligned: "abcd", why: "an empty order takes the loaded order" },
    { order: "dcba", base: "abcd", aligned: "dcba", why: "the custom order stands" },
    { order: "db", base: "abcd", aligned: "dbac", why: "clips back in the list go to the end" },
    { order: "dxcb", base: "bd", aligned: "db", why: "ids outside the base list drop out" },
    { order: "cab", base: "", aligned: "", why: "nothing shown, nothing ordered" },
  ])("$why", ({ order, base, aligned }) => {
    expect(alignOrder([...order], pick(base)).join("")).toBe(aligned);
  });
});

describe("arrangeShown", () => {
  it("lays the base list out in the custom order, or leaves it while the order is empty", () => {
    expect(ids(arrangeShown(pick("abc"), ["c", "a", "b"]))).toEqual(["c", "a", "b"]);
    expect(ids(arrangeShown(pick("abc"), []))).toEqual(["a", "b", "c"]);
  });
});

describe("reorder (a dropped card)", () => {
  it.each([
    { active: "d", over: "a", result: "dabc", why: "the last card to the top" },
    { active: "a", over: "c", result: "bcad", why: "down: the cards in between move up" },
    { active: "c", over: "b", result: "acbd", why: "up by one" },
    { active: "b", over: "b", result: "abcd", why: "dropped on itself" },
    { active: "x", over: "a", result: "abcd", why: "dragged id not in the order" },
    { active: "a", over: "x", result: "abcd", why: "target id not in the order" },
  ])("$why", ({ active, over, result }) => {
    expect(reorder([..."abcd"], active, over).join("")).toBe(result);
  });
});
