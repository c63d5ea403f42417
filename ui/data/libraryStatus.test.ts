import { describe, expect, it } from "vitest";
import { isConnectionFailure, isWrite, libraryStatusStore } from "./libraryStatus";

describe("the team library's status", () => {
  it.each([
    ["could not connect to server: Connection refused", true],
    ["server closed the connection unexpectedly", true],
    ["terminating connection due to administrator command", true],
    ["no connection to the server", true],
    ['duplicate key value violates unique constraint "clip_types_name_key"', false],
    ["This clip was changed by someone else. Reload to see the change.", false],
  ])("%s is a lost connection: %s", (text, lost) => {
    expect(isConnectionFailure(text)).toBe(lost);
  });

  it.each([
    ["INSERT INTO clips (id) VALUES ($1)", true],
    ["DELETE FROM clips WHERE id = $1", true],
    ["SELECT * FROM clips", false],
    ["CREATE TABLE IF NOT EXISTS x (id TEXT)", false],
  ])("%s is a write: %s", (query, write) => {
    expect(isWrite(query)).toBe(write);
  });

  it("keeps failed writes until a retry stores them; one failing again stays with its new error", async () => {
    const store = libraryStatusStore();
    const stored: string[] = [];
    let serverUp = false;
    const write = (name: string) => async () => {
      if (!serverUp) throw "no connection to the server";
      stored.push(name);
    };
    store.lost("no connection to the server");
    store.writeFailed("no connection to the server", write("a"));
    store.writeFailed("no connection to the server", write("b"));
    await store.retryAll();
    expect(store.get().failedWrites.map((w) => w.error)).toEqual([
      "no connection to the server",
      "no connection to the server",
    ]);
    serverUp = true;
    store.restored();
    await store.retryAll();
    expect(stored).toEqual(["a", "b"]);
    expect(store.get()).toEqual({ lost: null, failedWrites: [] });
  });
});
