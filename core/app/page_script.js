// The page script: added to every page before the page's own script, in the desktop window
// and in the development server alike. It defines the page's call function
// window.__TIVRA_IPC__(cmd, args), which sends one envelope text {"cmd", "args"} per call and
// settles with the answer text's value or error; and it turns the page's message box and
// confirmation box into native dialogs through the dialog bridge.
(() => {
  if (window.__TIVRA_IPC__) return;
  const TOKEN_KEY = "tivra-devtoken";
  const channel = window.webkit?.messageHandlers?.ipc;

  // Sends an envelope text and answers the answer it gets back, read from its text.
  let send;
  if (channel) {
    // The desktop window: the web view's script message channel with reply.
    send = (envelope) =>
      channel.postMessage(envelope).then(
        (text) => JSON.parse(text),
        (e) => {
          throw e && typeof e === "object" && "message" in e ? e.message : String(e);
        },
      );
  } else {
    // The development server: a fetch to its loopback endpoint with the run's token.
    try {
      const token = new URLSearchParams(location.search).get("devtoken");
      if (token) sessionStorage.setItem(TOKEN_KEY, token);
    } catch {
      // Storage can be unavailable; the calls then go without the token and are refused.
    }
    send = async (envelope) => {
      const res = await fetch("/ipc", {
        method: "POST",
        headers: {
          "Content-Type": "application/json",
          "X-Tivra-Token": sessionStorage.getItem(TOKEN_KEY) || "",
        },
        body: envelope,
      });
      try {
        return await res.json();
      } catch {
        return { ok: false, error: `Bad answer from the development server (${res.status})` };
      }
    };
  }

  // {"ok": true, "value": ...} resolves with the value; {"ok": false, "error": "..."} rejects
  // with the error text.
  const call = async (cmd, args) => {
    const answer = await send(JSON.stringify({ cmd, args: args || {} }));
    if (answer.ok) return answer.value;
    throw answer.error;
  };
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
