import { describe, expect, it } from "vitest";
import { type CallFunction, Database, sharedLoad } from "./database";

// A stand-in for the bridge: records each call and answers from a table by command.
function fakeBridge(answers: Record<string, unknown>) {
  const calls: [string, Record<string, unknown>][] = [];
  const call = (async (cmd: string, args: Record<string, unknown>) => {
    calls.push([cmd, args]);
    const answer = answers[cmd];
    if (answer instanceof Error) throw answer.message;
    return answer;
  }) as CallFunction;
  return { calls, call };
}

describe("Database", () => {
  it("maps each operation to its bridge command and the answer to its result", async () => {
    const { calls, call } = fakeBridge({
      "plugin:sql|load": "sqlite:tivra-desk.db",
      "plugin:sql|execute": [3, 42],
      "plugin:sql|select": [{ id: "a", note: null }],
      "plugin:sql|close": true,
    });
    const db = await Database.load("sqlite:tivra-desk.db", call);
    expect(db.path).toBe("sqlite:tivra-desk.db");
    // The pair's first number is rowsAffected, the second lastInsertId.
    expect(await db.execute("UPDATE t SET a = $1", ["x"])).toEqual({
      rowsAffected: 3,
      lastInsertId: 42,
    });
    expect(await db.execute("DELETE FROM t")).toEqual({ rowsAffected: 3, lastInsertId: 42 });
    expect(await db.select("SELECT * FROM t WHERE n = $1", [2.5])).toEqual([
      { id: "a", note: null },
    ]);
    expect(await db.close()).toBe(true);
    expect(calls).toEqual([
      ["plugin:sql|load", { db: "sqlite:tivra-desk.db" }],
      [
        "plugin:sql|execute",
        { db: "sqlite:tivra-desk.db", query: "UPDATE t SET a = $1", values: ["x"] },
      ],
      ["plugin:sql|execute", { db: "sqlite:tivra-desk.db", query: "DELETE FROM t", values: [] }],
      [
        "plugin:sql|select",
        { db: "sqlite:tivra-desk.db", query: "SELECT * FROM t WHERE n = $1", values: [2.5] },
      ],
      ["plugin:sql|close", { db: "sqlite:tivra-desk.db" }],
    ]);
  });

  it("runs a transaction as one batch call and reads each statement's pair", async () => {
    const { calls, call } = fakeBridge({
      "plugin:sql|load": "sqlite:tivra-desk.db",
      "plugin:sql|batch": [
        [2, 0],
        [1, 7],
      ],
    });
    const db = await Database.load("sqlite:tivra-desk.db", call);
    const statements = [
      { query: "DELETE FROM t WHERE k = $1", values: ["x"] },
      { query: "INSERT INTO t VALUES ($1)", values: [null] },
    ];
    expect(await db.transaction(statements)).toEqual([
      { rowsAffected: 2, lastInsertId: 0 },
      { rowsAffected: 1, lastInsertId: 7 },
    ]);
    expect(calls[1]).toEqual(["plugin:sql|batch", { db: "sqlite:tivra-desk.db", statements }]);
  });

  it("fails with the bridge's error text", async () => {
    const { call } = fakeBridge({
      "plugin:sql|load": "sqlite:tivra-desk.db",
      "plugin:sql|execute": new Error("error returned from database: no such table: t"),
    });
    const db = await Database.load("sqlite:tivra-desk.db", call);
    await expect(db.execute("DELETE FROM t")).rejects.toBe(
      "error returned from database: no such table: t",
    );
    const refused = fakeBridge({ "plugin:sql|load": new Error("invalid connection url: x") });
    await expect(Database.load("x", refused.call)).rejects.toBe("invalid connection url: x");
  });
});

describe("sharedLoad", () => {
  it("gives calls made while a load is on its way that load, and loads again after it", async () => {
    const { calls, call } = fakeBridge({ "plugin:sql|load": "sqlite:tivra-desk.db" });
    const load = sharedLoad(() => Database.load("sqlite:tivra-desk.db", call));
    const [a, b, c] = await Promise.all([load(), load(), load()]);
    expect(calls).toHaveLength(1);
    expect(b).toBe(a);
    expect(c).toBe(a);
    await load();
    expect(calls).toHaveLength(2);
  });

  it("does not keep a failed load: the next call tries again", async () => {
    let fail = true;
    let loads = 0;
    const load = sharedLoad(async () => {
      loads++;
      if (fail) throw "database is locked";
      return Database.load("sqlite:tivra-desk.db", fakeBridge({ "plugin:sql|load": "x" }).call);
    });
    const first = await Promise.allSettled([load(), load()]);
    expect(first.map((r) => r.status)).toEqual(["rejected", "rejected"]);
    expect(loads).toBe(1);
    fail = false;
    expect((await load()).path).toBe("x");
    expect(loads).toBe(2);
  });
});
