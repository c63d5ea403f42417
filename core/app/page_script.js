// The page script: added to every page before the page's own script, in the desktop window
// and in the development server alike. It defines
// - the page's call function window.__TIVRA_IPC__(cmd, args), which sends one envelope text
//   {"cmd", "args"} per call and settles with the answer text's value or error;
// - window.__TIVRA_LISTEN__(event, handler) -> unlisten, for the core's events: the desktop
//   window hands them to window.__TIVRA_EVENTS__(list) on the page's thread, the development
//   server streams them (Server-Sent Events behind the run's token) while anyone listens;
// and it turns the page's message box and confirmation box into native dialogs through the
// dialog bridge.
(() => {
  if (window.__TIVRA_IPC__) return;
  const TOKEN_KEY = "tivra-devtoken";
  const channel = window.webkit?.messageHandlers?.ipc;
  const token = () => {
    try {
      return sessionStorage.getItem(TOKEN_KEY) || "";
    } catch {
      return "";
    }
  };

  // Event name -> the handlers listening to it, in the order they were added.
  const listeners = new Map();
  const dispatch = (events) => {
    for (const { event, payload } of events) {
      for (const handler of [...(listeners.get(event) || [])]) {
        try {
          handler(payload);
        } catch (e) {
          console.error("Event handler failed:", event, e);
        }
      }
    }
  };
  Object.defineProperty(window, "__TIVRA_EVENTS__", { value: dispatch });

  // The development server's event stream, open while anyone listens. Each time it opens it
  // asks for the events emitted since the page began to listen that it has not had yet (the
  // server keeps the recent ones), so neither a slow connection nor a dropped one loses an
  // event, and none emitted before comes.
  let stream = null;
  let listeningSince = 0; // Date.now() when the first of the current listeners came
  let lastId = ""; // the number of the last event received
  const openStream = () => {
    const controller = new AbortController();
    const current = { controller };
    stream = current;
    // A stream that ends is opened again while anyone listens; a refused token is final.
    let retry = true;
    const reconnect = () => {
      if (stream !== current) return;
      stream = null;
      if (retry && listeners.size > 0) {
        setTimeout(() => stream || listeners.size === 0 || openStream(), 500);
      }
    };
    const headers = {
      "X-Tivra-Token": token(),
      "X-Tivra-Since": String(listeningSince),
      "Last-Event-ID": lastId,
    };
    fetch("/events", { headers, signal: controller.signal })
      .then(async (res) => {
        if (!res.ok || !res.body) {
          retry = res.status !== 403;
          return;
        }
        const reader = res.body.pipeThrough(new TextDecoderStream()).getReader();
        let text = "";
        for (;;) {
          const { value, done } = await reader.read();
          if (done || stream !== current) return;
          text += value;
          let end = text.indexOf("\n\n");
          const events = [];
          while (end >= 0) {
            for (const line of text.slice(0, end).split("\n")) {
              if (line.startsWith("id: ")) lastId = line.slice(4);
              else if (line.startsWith("data: ")) events.push(JSON.parse(line.slice(6)));
            }
            text = text.slice(end + 2);
            end = text.indexOf("\n\n");
          }
          if (events.length > 0) dispatch(events);
        }
      })
      .catch(() => {})
      .finally(reconnect);
  };
  const listen = (event, handler) => {
    if (listeners.size === 0) listeningSince = Date.now();
    if (!listeners.has(event)) listeners.set(event, []);
    listeners.get(event).push(handler);
    if (!channel && !stream) openStream();
    let listening = true;
    return () => {
      if (!listening) return;
      listening = false;
      const handlers = listeners.get(event);
      handlers.splice(handlers.indexOf(handler), 1);
      if (handlers.length === 0) listeners.delete(event);
      if (listeners.size === 0 && stream) {
        const ending = stream;
        stream = null;
        ending.controller.abort();
      }
    };
  };
  Object.defineProperty(window, "__TIVRA_LISTEN__", { value: listen });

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
      const given = new URLSearchParams(location.search).get("devtoken");
      if (given) sessionStorage.setItem(TOKEN_KEY, given);
    } catch {
      // Storage can be unavailable; the calls then go without the token and are refused.
    }
    send = async (envelope) => {
      const res = await fetch("/ipc", {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Tivra-Token": token() },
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
