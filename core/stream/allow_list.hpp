#pragma once
#include <string>
#include <string_view>

namespace tivra::stream {

// The files whose stream URL this process has answered. The server serves only these;
// every other path answers as if absent. Thread-safe.
void allow_path(std::string_view path);
bool is_path_allowed(std::string_view path);

// Records the path as allowed and answers its stream URL.
std::string issue_stream_url(std::string_view path);

}  // namespace tivra::stream
