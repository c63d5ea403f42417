/*
 * Keeps a process-wide map, guarded by a mutex, from each served path to how it was issued.
 * Issuing a stream URL records the path here, and the server's lookups read it back.
 */
#include "core/stream/allow_list.hpp"

#include <map>
#include <mutex>

#include "core/stream/stream_url.hpp"

namespace tivra::stream {
namespace {
struct AllowList {
  std::mutex mutex;
  std::map<std::string, Issued, std::less<>> paths;
};
AllowList& allow_list() {
  static AllowList list;
  return list;
}
}  // namespace

void allow_path(std::string_view path, Issued kind) {
  auto& list = allow_list();
  std::lock_guard lock(list.mutex);
  auto [it, added] = list.paths.try_emplace(std::string(path), kind);
  // A repeated video issue keeps an earlier generated or image kind, so the path stays the
  // application's. A generated or image issue replaces whatever kind was stored.
  if (!added && kind != Issued::video) it->second = kind;
}

std::optional<Issued> issued_as(std::string_view path) {
  auto& list = allow_list();
  std::lock_guard lock(list.mutex);
  const auto it = list.paths.find(path);
  if (it == list.paths.end()) return std::nullopt;
  return it->second;
}

bool is_path_allowed(std::string_view path) {
  return issued_as(path).has_value();
}

std::string issue_stream_url(std::string_view path, Issued kind) {
  allow_path(path, kind);
  return stream_url(path);
}

}  // namespace tivra::stream
