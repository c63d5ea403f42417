import { expect, test } from "./fixtures";

test("the page reaches the core through invoke and gets values and error texts back", async ({
  page,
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
  expect(results.url).toBe(
    "http://127.0.0.1:48765/video?path=%2Fm%2FMa%C3%A7%201%20%26%25%2B%23.mp4",
  );
  expect(results.missing).toBe("command file_exists missing required key path");
  expect(results.unknown).toBe("Command no_such_command not found");
});

test("calls without the run's token are refused", async ({ devserver }) => {
  const res = await fetch(`${devserver.url}ipc`, {
    method: "POST",
    body: JSON.stringify({ cmd: "file_exists", args: { path: "/" } }),
  });
  expect(res.status).toBe(403);
});
