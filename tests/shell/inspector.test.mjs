// The Web Inspector is a development tool: the window's context menu offers "Inspect Element"
// only when Tivra was started with TIVRA_INSPECTOR=1.
import assert from "node:assert/strict";
import { test } from "node:test";
import { geometry, launchApp, screenshot, waitFor, x } from "./app.mjs";

// The size of the menu window whose corner is within a pixel or two of `at`.
function menuAt(at) {
  const windows = x("xwininfo", "-root", "-children");
  for (const m of windows.matchAll(
    /"tivra": \("tivra" "Tivra"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/g,
  )) {
    const [width, height, left, top] = m.slice(1).map(Number);
    if (Math.abs(left - at.x) <= 2 && Math.abs(top - at.y) <= 2) return { width, height };
  }
  return null;
}

// Opens the context menu in the window of a start with `env`; answers its size. The web view
// answers a right click once its page process runs: until a menu shows, it is asked again.
async function contextMenu(name, env) {
  const app = await launchApp({ env });
  try {
    let at = null;
    let asked = 0;
    const menu = await waitFor("the context menu", () => {
      const shown = at && menuAt(at);
      if (!shown && Date.now() - asked > 3000) {
        const g = geometry(app.windowId);
        at = { x: g.x + 300, y: g.y + 600 };
        x("xdotool", "mousemove", String(at.x), String(at.y), "click", "3");
        asked = Date.now();
      }
      return shown;
    });
    screenshot(`shell-${name}-menu.png`);
    return menu;
  } finally {
    await app.stop();
  }
}

test("the context menu offers the Web Inspector only with TIVRA_INSPECTOR=1", async () => {
  const product = await contextMenu("product", {});
  const inspecting = await contextMenu("inspector", { TIVRA_INSPECTOR: "1" });
  // "Inspect Element" is one more row (and a separator) below Back, Forward, Stop and Reload.
  assert.ok(
    inspecting.height >= product.height + 20,
    `menu heights: ${product.height} without, ${inspecting.height} with the inspector`,
  );
});
