#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream/headers.hpp"
#include "core/support/files.hpp"

namespace tivra::stream {

// The body of a served answer: `length` bytes of the open file from `start`.
struct FileBody {
  files::ReadOnlyFile file;
  std::uint64_t start = 0;
  std::uint64_t length = 0;
};

// How to answer one request: a plain text (`file` empty) or a part of a file.
struct Reply {
  unsigned status = 500;
  Headers headers;
  std::string_view text;
  std::optional<FileBody> file;
};

// Decides the answer to one request from its raw target (all its bytes, a NUL included) and
// headers, reading the file's metadata and opening it when it is to be served. Appends the
// request's log lines to `log`; the closing "📹 Response sent successfully" of a served file
// is the caller's, once the body has gone out. Serves only regular files whose stream URL
// this process has issued.
Reply answer_request(std::string_view target, const Headers& headers,
                     std::vector<std::string>& log);

}  // namespace tivra::stream
