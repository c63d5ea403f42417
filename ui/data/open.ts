// openDatabase: loads the database once per page script, creates the tables, and hands the
// same client to every later caller.
import { type Database, libraryChoice, loadDatabase } from "./database";
import { ensureSchema } from "./schema";

// Builds an opener around `load`. Concurrent first calls share one opening; a failed opening
// is forgotten, so the next call tries again instead of failing for the rest of the run, and
// so is an opening of a library chosen before the settings changed.
export function databaseOpener(
  load: () => Promise<Database>,
  choice: () => number = () => 0,
): () => Promise<Database> {
  let opening: Promise<Database> | null = null;
  let openedChoice = choice();
  return () => {
    if (openedChoice !== choice()) {
      opening = null;
      openedChoice = choice();
    }
    if (!opening) {
      const attempt = (async () => {
        const db = await load();
        await ensureSchema(db);
        return db;
      })();
      opening = attempt;
      attempt.catch(() => {
        if (opening === attempt) opening = null;
      });
    }
    return opening;
  };
}

export const openDatabase = databaseOpener(loadDatabase, libraryChoice);
