#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tivra {

// Writes one diagnostic line to standard output and flushes it. Lines from different
// threads never interleave.
// The lines are the application's fixed texts (many Turkish, with emoji): write them as given.
void log_line(std::string_view line);

// Writes several lines at once, so that the lines of one request stay together.
void log_lines(const std::vector<std::string>& lines);

}  // namespace tivra
