/*
 * Answers one script text, built once on the first call. The script sets window.__TIVRA_IPC__ to
 * one of two calls: a post to the WebKit "ipc" message handler when one exists, or else a JSON
 * POST to /ipc carrying a token kept in sessionStorage. It also sends alert and confirm through
 * the dialog bridge's message command.
 */
#include "core/app/page_script.hpp"

namespace tivra::app {

const std::string& page_script() {
  // Running the script twice does nothing after the first time, and defineProperty without
  // writable leaves __TIVRA_IPC__ read-only. A devtoken query parameter is saved once so later
  // pages of the session still send it. An answer that is not JSON becomes an error naming the
  // HTTP status, and confirm is false on any failure.
  static const std::string script = R"JS((() => {
  if (window.__TIVRA_IPC__) return;
  const TOKEN_KEY = "tivra-devtoken";
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc;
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
        headers: { "Content-Type": "application/json", "X-Tivra-Token": sessionStorage.getItem(TOKEN_KEY) || "" },
        body: JSON.stringify({ cmd, args: args || {} }),
      });
      let body;
      try { body = await res.json(); } catch (_) { body = { ok: false, error: "Bad answer from the development server (" + res.status + ")" }; }
      if (body.ok) return body.value;
      throw body.error;
    };
  }
  Object.defineProperty(window, "__TIVRA_IPC__", { value: call });
  // The message box does not wait; the confirmation box answers a promise of true on "Ok".
  window.alert = (message) => {
    call("plugin:dialog|message", { message: String(message === undefined ? "" : message) }).catch(() => {});
  };
  window.confirm = (message) =>
    call("plugin:dialog|message", { message: String(message === undefined ? "" : message), buttons: "OkCancel" })
      .then((answer) => answer === "Ok", () => false);
})();
)JS";
  return script;
}

}  // namespace tivra::app
