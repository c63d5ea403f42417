import { afterEach, describe, expect, it } from "vitest";
import { errorText, invoke, listen } from "./ipc";

describe("invoke", () => {
  afterEach(() => {
    // biome-ignore lint/suspicious/noExplicitAny: test cleanup of the injected global
    delete (globalThis as any).window;
  });

  it("resolves with the value and rejects with the plain error text", async () => {
    const calls: unknown[] = [];
    // biome-ignore lint/suspicious/noExplicitAny: a stand-in for the injected call function
    (globalThis as any).window = {
      __TIVRA_IPC__: async (cmd: string, args: unknown) => {
        calls.push([cmd, args]);
        if (cmd === "bad") throw new Error("Command bad not found");
        return 42;
      },
    };
    await expect(invoke("good", { path: "/x" })).resolves.toBe(42);
    await expect(invoke("bad")).rejects.toBe("Command bad not found");
    expect(calls).toEqual([
      ["good", { path: "/x" }],
      ["bad", {}],
    ]);
  });

  it("turns every thrown value into text", () => {
    expect(errorText("plain")).toBe("plain");
    expect(errorText(new Error("boxed"))).toBe("boxed");
    expect(errorText(7)).toBe("7");
  });
});

describe("listen", () => {
  afterEach(() => {
    // biome-ignore lint/suspicious/noExplicitAny: test cleanup of the injected global
    delete (globalThis as any).window;
  });

  it("hands each payload of the event to the handler until it is unlistened", () => {
    const handlers = new Map<string, (payload: unknown) => void>();
    // biome-ignore lint/suspicious/noExplicitAny: a stand-in for the injected listen function
    (globalThis as any).window = {
      __TIVRA_LISTEN__: (event: string, handler: (payload: unknown) => void) => {
        handlers.set(event, handler);
        return () => handlers.delete(event);
      },
    };
    const got: number[] = [];
    const unlisten = listen<{ index: number }>("tick", (p) => got.push(p.index));
    handlers.get("tick")?.({ index: 1 });
    handlers.get("tick")?.({ index: 2 });
    unlisten();
    expect(got).toEqual([1, 2]);
    expect(handlers.has("tick")).toBe(false);
  });

  it("throws the plain text where no core can be reached", () => {
    // biome-ignore lint/suspicious/noExplicitAny: a page without the injected functions
    (globalThis as any).window = {};
    expect(() => listen("tick", () => {})).toThrow(
      "The native core is not reachable from this page.",
    );
  });
});
