import { afterEach, describe, expect, it } from "vitest";
import { errorText, invoke } from "./ipc";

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
