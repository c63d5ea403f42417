/*
 * Builds the policy text. The call endpoint is added beside ipc: and loopback http and ws on any
 * port, in both default-src and connect-src. media-src also allows loopback and asset: sources.
 */
#include "core/app/csp.hpp"

namespace tivra::app {

std::string content_security_policy(std::string_view call_endpoint) {
  const std::string ep(call_endpoint);
  return "default-src 'self' 'unsafe-inline' 'unsafe-eval' ipc: " + ep +
         " http://127.0.0.1:* ws://127.0.0.1:*; "
         "media-src 'self' 'unsafe-inline' http://127.0.0.1:* asset:; "
         "connect-src 'self' 'unsafe-inline' ipc: " +
         ep +
         " http://127.0.0.1:* ws://127.0.0.1:*; "
         "script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
         "style-src 'self' 'unsafe-inline';";
}

}  // namespace tivra::app
