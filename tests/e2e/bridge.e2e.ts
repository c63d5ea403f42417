import { COMMAND_NAMES } from "../../ui/native/commands";
import { expect, test } from "./fixtures";

test("the page reaches the core through invoke and gets values and error texts back", async ({
  page,
  devserver,
}) => {
  await expect(page).toHaveTitle("tivra-desk");
  const results = await page.evaluate(async () => {
    const call = window.__TIVRA_IPC__;
    if (!call) throw new Error("no call function");
    const url = await call("get_video_stream_url", { path: "/m/Maç 1 &%+#.mp4" });
    const missing = await call("file_exists", {}).catch((e: unknown) => e);
    const unknown = await call("no_such_command", {}).catch((e: unknown) => e);
    return { url, missing, unknown };
  });
  // The stream server's port is the one the devserver was given (TIVRA_STREAM_PORT).
  expect(results.url).toBe(
    `http://127.0.0.1:${devserver.streamPort}/video?path=%2Fm%2FMa%C3%A7%201%20%26%25%2B%23.mp4`,
  );
  expect(results.missing).toBe("command file_exists missing required key path");
  expect(results.unknown).toBe("Command no_such_command not found");
});

test("the core answers every command the page's contract names", async ({ devserver }) => {
  const unknown: string[] = [];
  for (const cmd of COMMAND_NAMES) {
    // Without arguments most fail, each with its own complaint: none may be unknown.
    const error = await devserver.invoke(cmd, {}).then(
      () => "",
      (e: unknown) => String(e),
    );
    if (/ not found$/.test(error)) unknown.push(`${cmd}: ${error}`);
  }
  expect(unknown).toEqual([]);
  expect(await devserver.invoke("no_such_command").catch(String)).toBe(
    "Command no_such_command not found",
  );
});

test("calls without the run's token are refused", async ({ devserver }) => {
  const res = await fetch(`${devserver.url}ipc`, {
    method: "POST",
    body: JSON.stringify({ cmd: "file_exists", args: { path: "/" } }),
  });
  expect(res.status).toBe(403);
});

test("the build's named assets may be kept by the browser; the page itself is never", async ({
  devserver,
}) => {
  const page = await fetch(devserver.url);
  expect(page.headers.get("cache-control")).toBe("no-store");
  const script = (await page.text()).match(/src="(\/assets\/[^"]+\.js)"/)?.[1];
  expect(script).toBeDefined();
  const asset = await fetch(`${devserver.url}${script?.slice(1)}`);
  expect(asset.status).toBe(200);
  expect(asset.headers.get("cache-control")).toBe("public, max-age=31536000, immutable");
  // An unknown name under /assets/ falls back to the page and is not kept either.
  const unknown = await fetch(`${devserver.url}assets/no-such-file.js`);
  expect(unknown.headers.get("cache-control")).toBe("no-store");
});
