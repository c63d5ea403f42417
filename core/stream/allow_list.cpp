#include "core/stream/allow_list.hpp"

#include <mutex>
#include <set>

#include "core/stream/stream_url.hpp"

namespace tivra::stream {
namespace {
struct AllowList {
  std::mutex mutex;
  std::set<std::string, std::less<>> paths;
};
AllowList& allow_list() {
  static AllowList list;
  return list;
}
}  // namespace

void allow_path(std::string_view path) {
  auto& list = allow_list();
  std::lock_guard lock(list.mutex);
  list.paths.emplace(path);
}

bool is_path_allowed(std::string_view path) {
  auto& list = allow_list();
  std::lock_guard lock(list.mutex);
  return list.paths.find(path) != list.paths.end();
}

std::string issue_stream_url(std::string_view path) {
  allow_path(path);
  return stream_url(path);
}

}  // namespace tivra::stream
