// The development server's transport (see core/app/page_script.js), added to every page it
// serves just before the page script; never part of the application. Each call is a fetch
// to the loopback endpoint "/ipc" with the run's token (given once as ?devtoken=, kept for
// the tab), and the core's events are streamed (Server-Sent Events on "/events", behind the
// token) while anyone listens.
(() => {
  if (window.__TIVRA_TRANSPORT__) return;
  const TOKEN_KEY = "tivra-devtoken";
  const token = () => {
    try {
      return sessionStorage.getItem(TOKEN_KEY) || "";
    } catch {
      return "";
    }
  };
  try {
    const given = new URLSearchParams(location.search).get("devtoken");
    if (given) sessionStorage.setItem(TOKEN_KEY, given);
  } catch {
    // Storage can be unavailable; the calls then go without the token and are refused.
  }

  const send = async (envelope) => {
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

  // The event stream, open while anyone listens. Each time it opens it asks for the events
  // emitted since the page began to listen that it has not had yet (the server keeps the
  // recent ones), so neither a slow connection nor a dropped one loses an event, and none
  // emitted before comes.
  let deliver = () => {};
  let listening = false;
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
      if (retry && listening) {
        setTimeout(() => stream || !listening || openStream(), 500);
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
          if (events.length > 0) deliver(events);
        }
      })
      .catch(() => {})
      .finally(reconnect);
  };
  const listen = (dispatch) => {
    deliver = dispatch;
    if (!listening) listeningSince = Date.now();
    listening = true;
    if (!stream) openStream();
  };
  const quiet = () => {
    listening = false;
    if (stream) {
      const ending = stream;
      stream = null;
      ending.controller.abort();
    }
  };
  Object.defineProperty(window, "__TIVRA_TRANSPORT__", { value: { send, listen, quiet } });
})();
