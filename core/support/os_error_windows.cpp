#include <windows.h>

#include <cerrno>
#include <cstring>

#include "core/support/os_error.hpp"
#include "core/support/win32.hpp"

namespace tivra {

// The C run-time's errno values (what the shared code names: ENOENT, EINVAL, ...).
std::string os_error_text(int error_number) {
  return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) +
         ")";
}

// The library reports Windows error codes in the system category and errno values in the
// generic one.
std::string os_error_text(const std::error_code& ec) {
  if (ec.category() == std::system_category()) return windows_error_text(ec.value());
  if (ec.category() == std::generic_category()) return os_error_text(ec.value());
  return ec.message();
}

std::string last_os_error_text() {
  return os_error_text(errno);
}

std::string windows_error_text(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message = length && buffer ? std::wstring(buffer, length) : std::wstring();
  if (buffer) ::LocalFree(buffer);
  // The system's texts end in a full stop and a line break.
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) message = L"Unknown error";
  return win32::narrow(message) + " (os error " + std::to_string(code) + ")";
}

std::string last_windows_error_text() {
  return windows_error_text(::GetLastError());
}

}  // namespace tivra
