import { describe, expect, it } from "vitest";
import type { Database } from "./database";
import { databaseOpener } from "./open";
import { SCHEMA_STATEMENTS } from "./schema";

function fakeLoads(failFirst = 0) {
  let loads = 0;
  const executed: string[] = [];
  const load = async () => {
    loads += 1;
    if (loads <= failFirst) throw "unable to open database file";
    return {
      id: loads,
      async execute(query: string) {
        executed.push(query);
        return { rowsAffected: 0, lastInsertId: 0 };
      },
    } as unknown as Database;
  };
  return { load, executed, loads: () => loads };
}

describe("openDatabase", () => {
  it("loads and creates the tables once, then hands out the same client", async () => {
    const fake = fakeLoads();
    const open = databaseOpener(fake.load);
    const [a, b] = await Promise.all([open(), open()]);
    const c = await open();
    expect(a).toBe(b);
    expect(a).toBe(c);
    expect(fake.loads()).toBe(1);
    expect(fake.executed).toEqual(SCHEMA_STATEMENTS);
  });

  it("fails the caller when opening fails, and tries again on the next call", async () => {
    const fake = fakeLoads(1);
    const open = databaseOpener(fake.load);
    await expect(open()).rejects.toBe("unable to open database file");
    const db = await open();
    expect(db).toBe(await open());
    expect(fake.loads()).toBe(2);
    expect(fake.executed).toEqual(SCHEMA_STATEMENTS);
  });
});
