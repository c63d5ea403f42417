// The page's client of the SQL bridge. Every statement is a fixed text with the positional
// placeholders $1, $2, … and a list of bound values; no statement is built from user text.
import {
  bridge,
  getLibrarySettings,
  libraryUrl,
  type Row,
  type SqlValue,
  type Statement,
  sqlBatch,
  sqlClose,
  sqlExecute,
  sqlLoad,
  sqlSelect,
  type Transport,
} from "../native/commands";
import { type Dialect, dialectOf, statementFor } from "./dialect";
import {
  isConnectionFailure,
  isWrite,
  type LibraryStatusStore,
  libraryStatus,
} from "./libraryStatus";
import { ensureChangeNotices } from "./schema";

export type { Row, SqlValue, Statement };

// The one database the web UI addresses; the core keeps the file in the user's
// configuration folder.
export const DATABASE_URL = "sqlite:tivra-desk.db";

export interface ExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

// How the statements reach the core (a test may put a stand-in there).
export type CallFunction = Transport;

export class Database {
  private constructor(
    // The identifier the bridge answered for `load` (the URL itself).
    readonly path: string,
    private readonly call: CallFunction,
    // Which of the two kinds of library it is: each statement is sent in its form.
    readonly dialect: Dialect,
    // Where this computer sees a team library's videos (mediaPaths.ts); null on the library
    // of this computer, whose paths are stored as they are.
    readonly mediaFolder: string | null,
    // Where a team library's lost connection and failed writes are told (null: not told).
    private readonly status: LibraryStatusStore | null = null,
  ) {}

  // Opens (or re-opens, cheaply) the database; fails with the bridge's error text.
  static async load(
    url: string,
    call: CallFunction = bridge,
    mediaFolder: string | null = null,
  ): Promise<Database> {
    const dialect = dialectOf(url);
    const status = dialect === "postgres" && call === bridge ? libraryStatus : null;
    try {
      const path = await sqlLoad(url, call);
      return new Database(path, call, dialect, mediaFolder, status);
    } catch (error) {
      if (status && isConnectionFailure(error)) status.lost(String(error));
      throw error;
    }
  }

  // On a team library: a call that failed for want of the server tells the banner (a write
  // with a way to retry it); a call that answered clears a loss that calls had found.
  private async watched<T>(run: () => Promise<T>, writes: boolean): Promise<T> {
    const status = this.status;
    if (!status) return run();
    try {
      const answer = await run();
      status.restored();
      return answer;
    } catch (error) {
      if (isConnectionFailure(error)) {
        status.lost(String(error));
        if (writes) status.writeFailed(error, run);
      }
      throw error;
    }
  }

  private text(query: string): string {
    return statementFor(this.dialect, query);
  }

  // Runs a statement to completion; the bridge answers the pair (rows changed, last row id).
  async execute(query: string, values: SqlValue[] = []): Promise<ExecuteResult> {
    const [rowsAffected, lastInsertId] = await this.watched(
      () => sqlExecute(this.path, this.text(query), values, this.call),
      isWrite(query),
    );
    return { rowsAffected, lastInsertId };
  }

  // The rows in the order the database returns them, keyed by column name or alias.
  async select<T = Row>(query: string, values: SqlValue[] = []): Promise<T[]> {
    return this.watched(() => sqlSelect<T>(this.path, this.text(query), values, this.call), false);
  }

  // Runs the statements in one transaction, in order: all of them take effect, or none. Fails
  // with the failing statement's error text; answers each statement's (rows changed, last row
  // id).
  async transaction(statements: readonly Statement[]): Promise<ExecuteResult[]> {
    const sent = statements.map(({ query, values }) => ({ query: this.text(query), values }));
    const answers = await this.watched(
      () => sqlBatch(this.path, sent, this.call),
      statements.some(({ query }) => isWrite(query)),
    );
    return answers.map(([rowsAffected, lastInsertId]) => ({ rowsAffected, lastInsertId }));
  }

  async close(db: string = this.path): Promise<boolean> {
    return sqlClose(db, this.call);
  }
}

// A load function whose callers share the load on its way: a call while one is under way gets
// that load's answer; a call after it has answered (or failed) loads again.
export function sharedLoad(load: () => Promise<Database>): () => Promise<Database> {
  let loading: Promise<Database> | null = null;
  return () => {
    if (loading === null) {
      const started = load();
      const done = () => {
        if (loading === started) loading = null;
      };
      started.then(done, done);
      loading = started;
    }
    return loading;
  };
}

// The library this user chose: its database URL and this computer's media folder for it.
export interface ChosenLibrary {
  url: string;
  mediaFolder: string | null;
}

export const LOCAL_LIBRARY: ChosenLibrary = { url: DATABASE_URL, mediaFolder: null };

// Reads the choice: the file on this computer unless the settings name a team server. A core
// that keeps no settings opens the file, as every release did.
export async function readChosenLibrary(call: CallFunction = bridge): Promise<ChosenLibrary> {
  let settings: Awaited<ReturnType<typeof getLibrarySettings>>;
  try {
    settings = await getLibrarySettings(call);
  } catch {
    return LOCAL_LIBRARY;
  }
  if (settings?.kind !== "server") return LOCAL_LIBRARY;
  return { url: await libraryUrl(settings, call), mediaFolder: settings.mediaFolder || null };
}

// The choice is read once per page script, and again after the settings page changed it.
let chosen: Promise<ChosenLibrary> | null = null;
let choices = 0;

export function chosenLibrary(): Promise<ChosenLibrary> {
  if (chosen === null) {
    const reading = readChosenLibrary();
    chosen = reading;
    reading.catch(() => {
      if (chosen === reading) chosen = null;
    });
  }
  return chosen;
}

// Calls `listen` (which answers how to stop) once the library in use is known to be a team
// server's: a library on this computer has no one else's changes to hear, and its pages open
// no event stream for them. Answers how to stop listening, or to stop waiting.
export function onTeamLibrary(listen: () => () => void): () => void {
  let stop: (() => void) | null = null;
  let stopped = false;
  chosenLibrary().then(
    (library) => {
      if (stopped || dialectOf(library.url) !== "postgres") return;
      try {
        stop = listen();
      } catch {
        // No event channel: nothing to hear.
      }
    },
    () => {},
  );
  return () => {
    stopped = true;
    stop?.();
  };
}

// After the settings changed: the next load opens the library they name.
export function forgetChosenLibrary(): void {
  chosen = null;
  choices += 1;
}

// How many times the choice was forgotten: an opener made for an earlier choice opens again.
export const libraryChoice = (): number => choices;

// Loads the one database. Every page operation but the project routines starts this way, and
// runs no schema statement of its own unless its page says so. A page's first reads start
// together and share one load: the bridge answers every load of the database alike.
export const loadDatabase = sharedLoad(async () => {
  const library = await chosenLibrary();
  const db = await Database.load(library.url, bridge, library.mediaFolder);
  // Any page may be the first one opened on a team server: its first load makes sure the
  // server announces changes to the others.
  if (db.dialect === "postgres" && !announcing.has(library.url)) {
    await ensureChangeNotices(db);
    announcing.add(library.url);
  }
  return db;
});

const announcing = new Set<string>();

// An open function that hands out a database already loaded, so that the routines of one page
// operation share its one load.
export const opened =
  (db: Database): (() => Promise<Database>) =>
  async () =>
    db;
