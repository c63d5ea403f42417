#include "core/stream/request.hpp"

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
  files::FileFacts file;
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
  auto found = files::file_facts(path, facts.follows_links);
  if (!found) return std::nullopt;
  facts.file = *found;
  return facts;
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
  if (!file->file.regular) return text_reply(kCannotOpen);
  const std::uint64_t size = file->file.size;
  log.push_back("📹 File size: " + std::to_string(size) + " bytes");

  const ByteRange range = resolve_range(size, headers);
  if (!range.satisfiable) return text_reply(kRangeNotSatisfiable);
  log.push_back("📹 Serving bytes " + std::to_string(range.start) + "-" + std::to_string(range.end) +
                " (total: " + std::to_string(range.length()) + ")");

  // The file that was looked at, unless it was swapped in the meantime; opening never waits,
  // even when a pipe has taken the file's place.
  auto opened = files::ReadOnlyFile::open_same(path, file->file, file->follows_links);
  if (!opened) return text_reply(kCannotOpen);
  // The body is read at explicit offsets; positioning the file first still tells an
  // unusable start apart from a file that cannot be opened.
  if (!opened->can_start_at(range.start)) return text_reply(kSeekError);

  Reply reply;
  reply.status = range.status;
  reply.headers = file_headers(range, size, file->jpeg);
  reply.file = FileBody{std::move(*opened), range.start, range.length()};
  return reply;
}

}  // namespace tivra::stream
