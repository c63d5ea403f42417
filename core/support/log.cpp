/*
 * Writes log lines to standard output under one process-wide mutex, with one flush per call.
 */
#include "core/support/log.hpp"

#include <cstdio>
#include <mutex>

namespace tivra {
namespace {
std::mutex& log_mutex() {
  // A function-local static is built on first use, so logging works even from other files' static
  // initialisers.
  static std::mutex m;
  return m;
}
}  // namespace

void log_line(std::string_view line) {
  std::lock_guard lock(log_mutex());
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void log_lines(const std::vector<std::string>& lines) {
  std::lock_guard lock(log_mutex());
  for (const auto& line : lines) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

}  // namespace tivra
