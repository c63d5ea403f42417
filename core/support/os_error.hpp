#pragma once
#include <string>
#include <system_error>

namespace tivra {

// The operating system's text for an error number: "message (os error N)".
std::string os_error_text(int error_number);
std::string os_error_text(const std::error_code& ec);
// The text for the current errno.
std::string last_os_error_text();

}  // namespace tivra
