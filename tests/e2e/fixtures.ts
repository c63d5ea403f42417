// Shared fixtures. One Debian Chromium per worker, with a fresh context for every test. One
// tivra-devserver (its own configuration and temporary folders) per test file: before each
// further test of the file, its database is emptied of every table and its scripted dialogs
// forget what they were asked and shown, so each test starts as on a new installation.
import { type ChildProcess, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync } from "node:fs";
import { type AddressInfo, createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import {
  type Browser,
  type BrowserContext,
  test as base,
  chromium,
  type Page,
} from "@playwright/test";
import { DATABASE_URL } from "../../ui/data/database";

export const BUILD_DIR = resolve(process.env.TIVRA_BUILD_DIR ?? join(__dirname, "../../build"));
export const OUTPUT_DIR = resolve(
  process.env.TIVRA_TEST_OUTPUT ?? join(__dirname, "../../test-output"),
);

// One dialog the scripted provider showed: kind "open", "save" or "message"; for messages
// the text, title, message kind ("info", "warning", "error") and buttons as sent.
export interface DialogRecord {
  kind: string;
  title?: string | null;
  message?: string;
  messageKind?: string | null;
  buttons?: unknown;
  options?: unknown;
}

export class Devserver {
  log = "";
  // The port of its video stream server.
  streamPort = 0;
  constructor(
    readonly url: string,
    readonly token: string,
    readonly configDir: string,
    readonly tmpDir: string,
    readonly process: ChildProcess,
  ) {}

  // Calls the dispatcher directly, as the page would.
  async invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
    const res = await fetch(`${this.url}ipc`, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Tivra-Token": this.token },
      body: JSON.stringify({ cmd, args }),
    });
    const body = (await res.json()) as { ok: boolean; value?: T; error?: string };
    if (!body.ok) throw body.error;
    return body.value as T;
  }

  // Scripted dialogs: answers are taken in order by the next dialogs shown (open/save take a
  // path or null; message takes the pressed button's answer). With none queued, open and
  // save answer null and a message answers its first button ("Ok", "Yes" or the first label).
  async queueDialogAnswers(...answers: unknown[]): Promise<void> {
    await this.testRoute("/__test/dialogs/answers", { answers });
  }

  async shownDialogs(): Promise<DialogRecord[]> {
    return (await this.testRoute<{ shown: DialogRecord[] }>("/__test/dialogs")).shown;
  }

  // Back to a new installation: no table in the database, no dialog queued or shown.
  async reset(): Promise<void> {
    const db = await this.invoke<string>("plugin:sql|load", { db: DATABASE_URL });
    const tables = await this.invoke<{ name: string }[]>("plugin:sql|select", {
      db,
      query: "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
      values: [],
    });
    for (const { name } of tables) {
      await this.invoke("plugin:sql|execute", {
        db,
        query: `DROP TABLE IF EXISTS "${name.replaceAll('"', '""')}"`,
        values: [],
      });
    }
    // A new connection, too: what SQLite keeps per connection (the last inserted row id)
    // starts afresh. The next load opens it again.
    await this.invoke("plugin:sql|close", { db });
    await this.testRoute("/__test/dialogs/reset", {});
    await this.testRoute("/__test/offered-files/reset", {});
  }

  // Offers files to the page as "tivra FILE..." does.
  async offerFiles(...paths: string[]): Promise<void> {
    await this.testRoute("/__test/offered-files", { paths });
  }

  async testRoute<T = unknown>(path: string, body?: unknown): Promise<T> {
    const res = await fetch(`${this.url}${path.replace(/^\//, "")}`, {
      method: body === undefined ? "GET" : "POST",
      headers: { "Content-Type": "application/json", "X-Tivra-Token": this.token },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`${path}: ${res.status}`);
    return (await res.json()) as T;
  }
}

// A free loopback port for a devserver's video stream server, so that a Tivra running beside
// the tests keeps its 48765.
async function freePort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  const { port } = server.address() as AddressInfo;
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// `env`: what the devserver's environment has besides the test's (a password file).
export async function startDevserver(env: Record<string, string> = {}): Promise<Devserver> {
  const home = mkdtempSync(join(tmpdir(), "tivra-e2e-"));
  const streamPort = await freePort();
  const configDir = join(home, "config");
  const tmpDir = join(home, "tmp");
  mkdirSync(configDir, { recursive: true });
  mkdirSync(tmpDir, { recursive: true });
  const child = spawn(join(BUILD_DIR, "devserver/tivra-devserver"), [], {
    // Without a runtime folder the core's private temporary folder lives in tmpDir.
    env: {
      ...process.env,
      XDG_CONFIG_HOME: configDir,
      XDG_CACHE_HOME: join(home, "cache"),
      TMPDIR: tmpDir,
      HOME: home,
      XDG_RUNTIME_DIR: undefined,
      TIVRA_STREAM_PORT: String(streamPort),
      ...env,
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let log = "";
  const ready = new Promise<{ url: string; token: string }>((resolveReady, reject) => {
    const timer = setTimeout(() => reject(new Error(`devserver did not start:\n${log}`)), 10_000);
    child.stdout?.on("data", (chunk: Buffer) => {
      log += chunk.toString();
      const m = log.match(/TIVRA_DEVSERVER_READY (\S+) token=(\S+)/);
      if (m) {
        clearTimeout(timer);
        resolveReady({ url: m[1], token: m[2] });
      }
    });
    child.stderr?.on("data", (chunk: Buffer) => {
      log += chunk.toString();
    });
    child.on("exit", (code) => reject(new Error(`devserver exited with ${code}:\n${log}`)));
  });
  const { url, token } = await ready;
  const server = new Devserver(url, token, configDir, tmpDir, child);
  server.streamPort = streamPort;
  child.stdout?.on("data", (chunk: Buffer) => {
    server.log += chunk.toString();
  });
  server.log = log;
  return server;
}

export async function stopDevserver(server: Devserver): Promise<void> {
  if (server.process.exitCode === null) {
    const exited = new Promise((r) => server.process.once("exit", r));
    server.process.kill("SIGTERM");
    await exited;
  }
}

export const CHROMIUM_ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--autoplay-policy=no-user-gesture-required",
];

// The devserver of the file whose tests run now.
interface ServerSlot {
  file?: string;
  server?: Devserver;
}

export const test = base.extend<
  { devserver: Devserver; context: BrowserContext; page: Page; consoleLines: string[] },
  { browser: Browser; serverSlot: ServerSlot }
>({
  browser: [
    // biome-ignore lint/correctness/noEmptyPattern: Playwright fixtures take an object pattern.
    async ({}, use) => {
      const browser = await chromium.launch({
        executablePath: "/usr/bin/chromium",
        args: CHROMIUM_ARGS,
      });
      await use(browser);
      await browser.close();
    },
    { scope: "worker" },
  ],
  serverSlot: [
    // biome-ignore lint/correctness/noEmptyPattern: Playwright fixtures take an object pattern.
    async ({}, use) => {
      const slot: ServerSlot = {};
      await use(slot);
      if (slot.server) await stopDevserver(slot.server);
    },
    { scope: "worker" },
  ],
  devserver: async ({ serverSlot }, use, testInfo) => {
    let server = serverSlot.server;
    if (server && serverSlot.file === testInfo.file && server.process.exitCode === null) {
      await server.reset();
    } else {
      if (server) await stopDevserver(server);
      server = await startDevserver();
      Object.assign(serverSlot, { server, file: testInfo.file });
    }
    await use(server);
  },
  context: async ({ browser }, use) => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await use(context);
    await context.close();
  },
  // biome-ignore lint/correctness/noEmptyPattern: Playwright fixtures take an object pattern.
  consoleLines: async ({}, use) => {
    await use([]);
  },
  page: async ({ context, devserver, consoleLines }, use) => {
    const page = await context.newPage();
    page.on("console", (msg) => consoleLines.push(msg.text()));
    // A path no page answers: the token is kept, and no page has touched the database yet.
    await page.goto(`${devserver.url}blank?devtoken=${devserver.token}`);
    await use(page);
  },
});

export { expect } from "@playwright/test";
