// Serves a built harness folder to a Playwright browser context under a made-up origin,
// without opening a port. The answers are cross-origin isolated, which gives the page
// fine-grained timers.
import { readFileSync } from "node:fs";
import { extname, join, normalize } from "node:path";

// A name under "localhost": a secure context, needed for cross-origin isolation.
export const HARNESS_ORIGIN = "http://timeline.localhost";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
};

export async function serveHarness(context, dir) {
  await context.route(`${HARNESS_ORIGIN}/**`, (route) => {
    const path = normalize(new URL(route.request().url()).pathname);
    let body;
    try {
      body = readFileSync(join(dir, path));
    } catch {
      return route.fulfill({ status: 404, body: "not found" });
    }
    return route.fulfill({
      status: 200,
      body,
      headers: {
        "Content-Type": TYPES[extname(path)] ?? "application/octet-stream",
        "Cross-Origin-Opener-Policy": "same-origin",
        "Cross-Origin-Embedder-Policy": "require-corp",
      },
    });
  });
  return `${HARNESS_ORIGIN}/harness.html`;
}
