#include "core/bridge/sql_url.hpp"

namespace tivra::bridge {

std::variant<std::string, std::string> database_file_name(std::string_view db) {
  auto invalid = [&] {
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  "invalid connection url: " + std::string(db));
  };
  const auto colon = db.find(':');
  if (colon == std::string_view::npos || db.substr(0, colon) != "sqlite") return invalid();
  const std::string_view name = db.substr(colon + 1);
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return invalid();
  }
  return std::variant<std::string, std::string>(std::in_place_index<0>, std::string(name));
}

}  // namespace tivra::bridge
