#include "core/support/os_error.hpp"

#include <cerrno>
#include <cstring>

namespace tivra {

std::string os_error_text(int error_number) {
  char buf[256];
  // GNU strerror_r may return a static string instead of filling buf.
  const char* msg = strerror_r(error_number, buf, sizeof buf);
  return std::string(msg) + " (os error " + std::to_string(error_number) + ")";
}

std::string os_error_text(const std::error_code& ec) {
  if (ec.category() == std::system_category() || ec.category() == std::generic_category()) {
    return os_error_text(ec.value());
  }
  return ec.message();
}

std::string last_os_error_text() {
  return os_error_text(errno);
}

}  // namespace tivra
