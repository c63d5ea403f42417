// The page script: added to every page before the page's own script, in the desktop window
// and in the development server alike. It defines the page's call function
// window.__TIVRA_IPC__(cmd, args) (the web view's script message channel in the desktop
// window; a token-protected fetch to "/ipc" in the development server) and turns the page's
// message box and confirmation box into native dialogs through the dialog bridge.
(() => {
  if (window.__TIVRA_IPC__) return;
  const TOKEN_KEY = "tivra-devtoken";
  const channel = window.webkit?.messageHandlers?.ipc;
  let call;
  if (channel) {
    call = (cmd, args) =>
      channel.postMessage({ cmd, args: args || {} }).then(
        (json) => JSON.parse(json),
        (e) => {
          throw e && typeof e === "object" && "message" in e ? e.message : String(e);
        },
      );
  } else {
    try {
      const token = new URLSearchParams(location.search).get("devtoken");
      if (token) sessionStorage.setItem(TOKEN_KEY, token);
    } catch (_) {}
    call = async (cmd, args) => {
      const res = await fetch("/ipc", {
        method: "POST",
        headers: {
          "Content-Type": "application/json",
          "X-Tivra-Token": sessionStorage.getItem(TOKEN_KEY) || "",
        },
        body: JSON.stringify({ cmd, args: args || {} }),
      });
      let body;
      try {
        body = await res.json();
      } catch (_) {
        body = { ok: false, error: `Bad answer from the development server (${res.status})` };
      }
      if (body.ok) return body.value;
      throw body.error;
    };
  }
  Object.defineProperty(window, "__TIVRA_IPC__", { value: call });
  // The message box does not wait; the confirmation box answers a promise of true on "Ok".
  window.alert = (message) => {
    call("plugin:dialog|message", { message: String(message === undefined ? "" : message) }).catch(
      () => {},
    );
  };
  window.confirm = (message) =>
    call("plugin:dialog|message", {
      message: String(message === undefined ? "" : message),
      buttons: "OkCancel",
    }).then(
      (answer) => answer === "Ok",
      () => false,
    );
})();
