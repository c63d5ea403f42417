#include "core/stream/request.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/stream/allow_list.hpp"
#include "core/stream/answers.hpp"
#include "core/stream/byte_range.hpp"
#include "core/stream/target.hpp"

namespace tivra::stream {
namespace {

Reply text_reply(const TextAnswer& answer) {
  Reply reply;
  reply.status = answer.status;
  reply.headers = {{"Content-Type", std::string(kTextType)}};
  reply.text = answer.body;
  return reply;
}

// The size of the file at the path, or nothing when the path names no file this server may
// serve. A path with a NUL byte would name a shorter path to the system, so it names none.
std::optional<std::uint64_t> servable_file_size(const std::string& path) {
  if (path.find('\0') != std::string::npos || !is_path_allowed(path)) return std::nullopt;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

Reply answer_request(std::string_view target, const Headers& headers,
                     std::vector<std::string>& log) {
  log.push_back("📹 Gelen istek: " + std::string(target));
  if (!host_is_ours(headers)) return text_reply(kForbidden);

  DecodedTarget decoded = decode_target(target);
  if (decoded.outcome == DecodedTarget::Outcome::kNotStream) return text_reply(kNotFound);
  if (decoded.outcome == DecodedTarget::Outcome::kInvalidPath) return text_reply(kInvalidPath);
  const std::string& path = decoded.path;
  log.push_back("📹 Decoded path: " + path);

  const auto size = servable_file_size(path);
  if (!size) {
    log.push_back("📹 File not found: " + path);
    return text_reply(kFileNotFound);
  }
  log.push_back("📹 File size: " + std::to_string(*size) + " bytes");

  const ByteRange range = resolve_range(*size, headers);
  if (!range.satisfiable) return text_reply(kRangeNotSatisfiable);
  log.push_back("📹 Serving bytes " + std::to_string(range.start) + "-" + std::to_string(range.end) +
                " (total: " + std::to_string(range.length()) + ")");

  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return text_reply(kCannotOpen);
  // The body is read at explicit offsets; positioning the file first still tells an
  // unusable start apart from a file that cannot be opened.
  if (::lseek(fd.get(), static_cast<off_t>(range.start), SEEK_SET) < 0) {
    return text_reply(kSeekError);
  }

  Reply reply;
  reply.status = range.status;
  reply.headers = file_headers(range, *size);
  reply.file = FileBody{std::move(fd), range.start, range.length()};
  return reply;
}

}  // namespace tivra::stream
