// The page script: added to every page before the page's own script, by every front. It
// stands on the front's transport, window.__TIVRA_TRANSPORT__, which the front's own script
// defines just before it:
// - send(envelope) -> a promise of the answer {"ok": true, "value"} or {"ok": false, "error"}
//   for one envelope text {"cmd", "args"};
// - listen(dispatch) and quiet(), for a front whose page fetches the core's events itself:
//   listen is called whenever a handler is added and hands the events it receives to
//   dispatch(list); quiet when the last handler is gone. A front that pushes its events
//   instead calls window.__TIVRA_EVENTS__(list) on the page's thread.
// On it, this script defines
// - the page's call function window.__TIVRA_IPC__(cmd, args), which settles with the answer's
//   value or error;
// - window.__TIVRA_LISTEN__(event, handler) -> unlisten, for the core's events;
// and it turns the page's message box and confirmation box into native dialogs through the
// dialog bridge.
(() => {
  if (window.__TIVRA_IPC__) return;
  const transport = window.__TIVRA_TRANSPORT__;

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

  const listen = (event, handler) => {
    if (!listeners.has(event)) listeners.set(event, []);
    listeners.get(event).push(handler);
    transport?.listen?.(dispatch);
    let listening = true;
    return () => {
      if (!listening) return;
      listening = false;
      const handlers = listeners.get(event);
      handlers.splice(handlers.indexOf(handler), 1);
      if (handlers.length === 0) listeners.delete(event);
      if (listeners.size === 0) transport?.quiet?.();
    };
  };
  Object.defineProperty(window, "__TIVRA_LISTEN__", { value: listen });

  // {"ok": true, "value": ...} resolves with the value; {"ok": false, "error": "..."} rejects
  // with the error text.
  const call = async (cmd, args) => {
    if (!transport) throw "This page has no way to reach the core.";
    const answer = await transport.send(JSON.stringify({ cmd, args: args || {} }));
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
