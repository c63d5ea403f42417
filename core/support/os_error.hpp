#pragma once
#include <string>
#include <system_error>

namespace tivra {

// The operating system's text for an error number: "message (os error N)".
std::string os_error_text(int error_number);
std::string os_error_text(const std::error_code& ec);
// The text for the current errno.
std::string last_os_error_text();

#ifdef _WIN32
// The system's text for a Windows error code (FormatMessageW): "message (os error N)".
std::string windows_error_text(unsigned long code);
// The text for GetLastError().
std::string last_windows_error_text();
#endif

}  // namespace tivra
