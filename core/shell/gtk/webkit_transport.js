// The desktop window's transport (see core/app/page_script.js), added to every page just
// before the page script: each call's envelope text goes over the web view's script message
// channel "ipc", whose reply is the answer text. The core's events come by
// window.__TIVRA_EVENTS__, so there is nothing to listen for.
(() => {
  const channel = window.webkit?.messageHandlers?.ipc;
  if (window.__TIVRA_TRANSPORT__ || !channel) return;
  const send = (envelope) =>
    channel.postMessage(envelope).then(
      (text) => JSON.parse(text),
      (e) => {
        throw e && typeof e === "object" && "message" in e ? e.message : String(e);
      },
    );
  Object.defineProperty(window, "__TIVRA_TRANSPORT__", { value: { send } });
})();
