// The end of the next painted frame, as the benchmarks time it in the page: a
// requestAnimationFrame callback, then a message posted from it, which runs once that frame's
// style, layout and paint are done. Answers the page's own clock (performance.now()) then.
//
// Page code reaches it as `window.__benchFrameEnd()`: the `test` here installs it in every
// document of the context before the page's own scripts run, so code handed to the page
// whole (page.evaluate, addInitScript) needs nothing from outside its own body.
import { test as base } from "../../tests/e2e/fixtures";

declare global {
  interface Window {
    __benchFrameEnd: () => Promise<number>;
  }
}

export function installFrameEnd(): void {
  window.__benchFrameEnd = () =>
    new Promise<number>((resolve) =>
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(null);
      }),
    );
}

// The end-to-end fixtures, with the frame end in every page.
export const test = base.extend({
  context: async ({ context }, use) => {
    await context.addInitScript(installFrameEnd);
    await use(context);
  },
});
