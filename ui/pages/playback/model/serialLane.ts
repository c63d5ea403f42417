// Runs the page's writing operations one after another. A playlist save holds a transaction
// on the one database connection, so a statement of another operation sent meanwhile would
// become part of it (and be undone with it by a rollback); through the lane it waits instead.
export interface SerialLane {
  run<T>(task: () => Promise<T>): Promise<T>;
}

export function serialLane(): SerialLane {
  let tail: Promise<unknown> = Promise.resolve();
  return {
    run<T>(task: () => Promise<T>): Promise<T> {
      const result = tail.then(task, task);
      tail = result.catch(() => {});
      return result;
    },
  };
}
