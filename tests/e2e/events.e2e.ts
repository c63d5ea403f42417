// The core's events in the browser: what the page's listen() gets while the core emits from a
// worker thread (the devserver's test route emits {"index": i} for i = 0 … count-1).
import { expect, test } from "./fixtures";

declare global {
  interface Window {
    got?: Record<string, number[]>;
    unlistens?: Record<string, () => void>;
  }
}

// Starts a listener in the page, named `key`, that keeps the indices of `event`.
async function listenIn(page: import("@playwright/test").Page, key: string, event: string) {
  await page.evaluate(
    ({ key, event }) => {
      window.got ??= {};
      window.unlistens ??= {};
      const got: number[] = [];
      window.got[key] = got;
      const listen = window.__TIVRA_LISTEN__;
      if (!listen) throw new Error("no listen function");
      window.unlistens[key] = listen(event, (payload) =>
        got.push((payload as { index: number }).index),
      );
    },
    { key, event },
  );
}

const received = (page: import("@playwright/test").Page, key: string) =>
  page.evaluate((key) => window.got?.[key] ?? [], key);

const range = (n: number) => Array.from({ length: n }, (_, i) => i);

test("a burst from a worker thread reaches every listener whole and in order", async ({
  page,
  devserver,
}) => {
  await listenIn(page, "first", "burst");
  await listenIn(page, "second", "burst");
  await listenIn(page, "other", "other");
  // Emitted at once, while the page's stream may still be connecting.
  const count = 3000;
  await devserver.testRoute("/__test/events/emit", { name: "burst", count });
  await expect.poll(() => received(page, "first").then((got) => got.length)).toBe(count);
  expect(await received(page, "first")).toEqual(range(count));
  expect(await received(page, "second")).toEqual(range(count));
  expect(await received(page, "other")).toEqual([]);
});

test("a listener gets only what is emitted while it listens", async ({ page, devserver }) => {
  await listenIn(page, "early", "tick");
  await devserver.testRoute("/__test/events/emit", { name: "tick", count: 3 });
  await expect.poll(() => received(page, "early")).toEqual([0, 1, 2]);
  await page.evaluate(() => window.unlistens?.early());

  // Nobody listens: these go nowhere, not to the next listener, which starts listening once
  // the page's clock has passed the time they were emitted.
  await devserver.testRoute("/__test/events/emit", { name: "tick", count: 4 });
  const emitted = Date.now();
  await page.waitForFunction((after) => Date.now() > after, emitted);
  await listenIn(page, "late", "tick");
  await devserver.testRoute("/__test/events/emit", { name: "tick", count: 2 });
  await expect.poll(() => received(page, "late")).toEqual([0, 1]);
  // Events come in the order emitted: once one emitted last has come, nothing else came
  // before it, to this listener or to the one that stopped.
  await devserver.testRoute("/__test/events/emit", { name: "tick", count: 1 });
  await expect.poll(() => received(page, "late")).toEqual([0, 1, 0]);
  expect(await received(page, "early")).toEqual([0, 1, 2]);
});

test("the event stream is refused without the run's token", async ({ devserver }) => {
  const res = await fetch(`${devserver.url}events`);
  expect(res.status).toBe(403);
});
