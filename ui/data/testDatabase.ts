// A stand-in database for the data routines' tests: records every statement with its values
// (and every load, and "transaction" before the statements of each transaction), answers
// selects from `rows` by statement, and fails the statements that `failing` names with an
// error text.
import type { Database } from "./database";

export interface FakeDatabase {
  db: Database;
  // "load", then [statement, values] pairs, in the order sent; "transaction" opens a batch.
  sent: (string | [string, unknown[]])[];
  open: () => Promise<Database>;
}

export function fakeDatabase(
  rows: Record<string, unknown[]> = {},
  failing: Record<string, string> = {},
): FakeDatabase {
  const sent: FakeDatabase["sent"] = [];
  const run = (query: string, values: unknown[]) => {
    sent.push([query, values]);
    if (query in failing) throw failing[query];
  };
  const db = {
    async execute(query: string, values: unknown[] = []) {
      run(query, values);
      return { rowsAffected: 1, lastInsertId: 0 };
    },
    async select(query: string, values: unknown[] = []) {
      run(query, values);
      return rows[query] ?? [];
    },
    async transaction(statements: { query: string; values: unknown[] }[]) {
      sent.push("transaction");
      for (const { query, values } of statements) run(query, values);
      return statements.map(() => ({ rowsAffected: 1, lastInsertId: 0 }));
    },
  } as unknown as Database;
  return {
    db,
    sent,
    open: async () => {
      sent.push("load");
      return db;
    },
  };
}
