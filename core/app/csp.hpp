#pragma once
#include <string>
#include <string_view>

namespace tivra::app {

// The content security policy carried by every HTML answer of the local origin.
// `call_endpoint` is the shell's call endpoint (an http URL).
std::string content_security_policy(std::string_view call_endpoint);

}  // namespace tivra::app
