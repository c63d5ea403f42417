// What the page showed and asked for: the scripted dialogs' record, calls made to fail or
// held back on their way to the devserver, the player's metadata, and screenshots.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page, Route } from "@playwright/test";
import { type Devserver, OUTPUT_DIR } from "./fixtures";

// The texts of the message dialogs shown so far (message boxes and ask dialogs).
export async function messages(devserver: Devserver): Promise<string[]> {
  return (await devserver.shownDialogs())
    .filter((d) => d.kind === "message")
    .map((d) => d.message ?? "");
}

// Every dialog shown so far, as what a user saw: kind, title, text, message kind, buttons.
export async function shownDialogs(devserver: Devserver) {
  return (await devserver.shownDialogs()).map(({ kind, title, message, messageKind, buttons }) => ({
    kind,
    title,
    message,
    messageKind,
    buttons,
  }));
}

// Answers once the page's player has read its video's metadata (its length is known).
export async function playerLoaded(page: Page): Promise<void> {
  await page.locator("video").evaluate(
    (v: HTMLVideoElement) =>
      new Promise((resolve) => {
        if (v.readyState >= 1) resolve(null);
        else v.addEventListener("loadedmetadata", () => resolve(null), { once: true });
      }),
  );
}

// One call of the page: the command and, for the SQL bridge, the statement.
export interface PageCall {
  cmd: string;
  query: string;
}

function callOf(route: Route): PageCall {
  const call = route.request().postDataJSON() as { cmd: string; args?: { query?: unknown } };
  return { cmd: call.cmd, query: typeof call.args?.query === "string" ? call.args.query : "" };
}

// Every call the page sends from now on, in the order sent. A call is sent at once when the
// page's handler makes it, so a call that must not be made is missing here by the time a
// later effect of the same action shows.
export function recordCalls(page: Page): PageCall[] {
  const calls: PageCall[] = [];
  page.on("request", (request) => {
    if (request.method() !== "POST" || !request.url().endsWith("/ipc")) return;
    const call = request.postDataJSON() as { cmd: string; args?: { query?: unknown } };
    calls.push({
      cmd: call.cmd,
      query: typeof call.args?.query === "string" ? call.args.query : "",
    });
  });
  return calls;
}

// Makes the page's calls of `cmd` fail with the error text `error`: for the SQL bridge only
// those of the statement `query` (one of the page's exported statements), the first `times`
// of them (all when absent). They are answered on their way, so the core never sees them.
export async function failCalls(
  page: Page,
  cmd: string,
  error: string,
  { query, times }: { query?: string; times?: number } = {},
): Promise<void> {
  let left = times ?? Number.POSITIVE_INFINITY;
  await page.route("**/ipc", async (route) => {
    const call = callOf(route);
    if (call.cmd === cmd && (query === undefined || call.query === query) && left > 0) {
      left -= 1;
      await route.fulfill({ json: { ok: false, error } });
    } else {
      await route.fallback();
    }
  });
}

// Holds the page's calls that `match` picks until release() is called.
export async function holdCalls(
  page: Page,
  match: (call: PageCall) => boolean,
): Promise<{ release: () => void; held: () => number }> {
  let release = () => {};
  const gate = new Promise<void>((resolve) => {
    release = resolve;
  });
  let held = 0;
  await page.route("**/ipc", async (route) => {
    if (match(callOf(route))) {
      held += 1;
      await gate;
    }
    await route.fallback();
  });
  return { release, held: () => held };
}

export async function screenshot(page: Page, name: string): Promise<void> {
  mkdirSync(OUTPUT_DIR, { recursive: true });
  await page.screenshot({ path: join(OUTPUT_DIR, name) });
}
