/*
 * Turns a "sqlite:" database name into a bare file name and refuses anything else with one error
 * text.
 */
#include "core/bridge/sql_url.hpp"

namespace tivra::bridge {

Result<std::string> database_file_name(std::string_view db) {
  const Failure invalid{"invalid connection url: " + std::string(db)};
  const auto colon = db.find(':');
  if (colon == std::string_view::npos || db.substr(0, colon) != "sqlite") return invalid;
  const std::string_view name = db.substr(colon + 1);
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return invalid;
  }
  return Result<std::string>::success(std::string(name));
}

}  // namespace tivra::bridge
