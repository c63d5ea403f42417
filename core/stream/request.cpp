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

// What the file system says about a path this server may serve.
struct FileFacts {
  struct stat st {};
  bool follows_links = true;
  bool jpeg = false;
};

// The facts of the file at the path, or nothing when the path names no file this server may
// serve. A path with a NUL byte would name a shorter path to the system, so it names none. A
// generated file is looked at itself, never through a link at its place.
std::optional<FileFacts> servable_file(const std::string& path) {
  if (path.find('\0') != std::string::npos) return std::nullopt;
  const auto kind = issued_as(path);
  if (!kind) return std::nullopt;
  FileFacts facts;
  facts.follows_links = *kind == Issued::video;
  facts.jpeg = *kind == Issued::image;
  const int found =
      facts.follows_links ? ::stat(path.c_str(), &facts.st) : ::lstat(path.c_str(), &facts.st);
  if (found != 0) return std::nullopt;
  return facts;
}

// Opens the file that was looked at, for reading. Answers no descriptor when it cannot be
// opened or is no longer that regular file (it was swapped in the meantime). Opening never
// waits, even when a pipe has taken the file's place.
UniqueFd open_servable(const std::string& path, const FileFacts& facts) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (facts.follows_links ? 0 : O_NOFOLLOW);
  UniqueFd fd(::open(path.c_str(), flags));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != facts.st.st_dev ||
      st.st_ino != facts.st.st_ino) {
    return UniqueFd();
  }
  return fd;
}

}  // namespace

Reply answer_request(std::string_view target, const Headers& headers,
                     std::vector<std::string>& log) {
  // The line shows the target up to a raw NUL byte, if one came.
  log.push_back("📹 Gelen istek: " + std::string(target.substr(0, target.find('\0'))));
  if (!host_is_ours(headers)) return text_reply(kForbidden);

  DecodedTarget decoded = decode_target(target);
  if (decoded.outcome == DecodedTarget::Outcome::kNotStream) return text_reply(kNotFound);
  if (decoded.outcome == DecodedTarget::Outcome::kInvalidPath) return text_reply(kInvalidPath);
  const std::string& path = decoded.path;
  log.push_back("📹 Decoded path: " + path);

  const auto file = servable_file(path);
  if (!file) {
    log.push_back("📹 File not found: " + path);
    return text_reply(kFileNotFound);
  }
  // Only regular files are served: a folder, a device, a pipe or a link in a generated
  // file's place answers as a file that cannot be opened.
  if (!S_ISREG(file->st.st_mode)) return text_reply(kCannotOpen);
  const auto size = static_cast<std::uint64_t>(file->st.st_size);
  log.push_back("📹 File size: " + std::to_string(size) + " bytes");

  const ByteRange range = resolve_range(size, headers);
  if (!range.satisfiable) return text_reply(kRangeNotSatisfiable);
  log.push_back("📹 Serving bytes " + std::to_string(range.start) + "-" + std::to_string(range.end) +
                " (total: " + std::to_string(range.length()) + ")");

  UniqueFd fd = open_servable(path, *file);
  if (!fd) return text_reply(kCannotOpen);
  // The body is read at explicit offsets; positioning the file first still tells an
  // unusable start apart from a file that cannot be opened.
  if (::lseek(fd.get(), static_cast<off_t>(range.start), SEEK_SET) < 0) {
    return text_reply(kSeekError);
  }

  Reply reply;
  reply.status = range.status;
  reply.headers = file_headers(range, size, file->jpeg);
  reply.file = FileBody{std::move(fd), range.start, range.length()};
  return reply;
}

}  // namespace tivra::stream
