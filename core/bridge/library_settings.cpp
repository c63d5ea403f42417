/*
 * Checks settings JSON member by member into LibrarySettings, writes them back as JSON, and
 * derives the SQL bridge's database name. The first bad member stops reading. The kind and server
 * checks run after the loop, so the order of members does not matter.
 */
#include "core/bridge/library_settings.hpp"

#include "core/bridge/pg_url.hpp"

namespace tivra::bridge {
namespace {

bool has_control(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

Result<LibrarySettings> read_library_settings(const Json& json) {
  if (!json.is_object()) return Failure{"The library settings must be an object."};
  LibrarySettings settings;
  for (const auto& [key, value] : json.items()) {
    if (key == "password") {
      return Failure{
          "The library settings do not keep a password: store it with "
          "store_library_password."};
    }
    if (key == "port") {
      // The range is checked on the 64-bit value before get<int>. A large number such as
      // 5000000000 is refused instead of being narrowed.
      if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
          value.get<std::int64_t>() > 65535) {
        return Failure{"The port must be a whole number from 1 to 65535."};
      }
      settings.port = value.get<int>();
      continue;
    }
    // Maps each text member to its field. A nullptr marks an unknown key.
    std::string* field = key == "kind"          ? &settings.kind
                         : key == "host"        ? &settings.host
                         : key == "database"    ? &settings.database
                         : key == "user"        ? &settings.user
                         : key == "mediaFolder" ? &settings.media_folder
                                                : nullptr;
    if (!field) return Failure{"The library settings have no member \"" + key + "\"."};
    if (!value.is_string()) return Failure{"The library setting \"" + key + "\" must be text."};
    *field = value.get<std::string>();
    // The field is checked after it is assigned, but a failure discards the whole settings.
    if (has_control(*field)) {
      return Failure{"The library setting \"" + key + "\" must be one line of text."};
    }
  }
  // A missing kind keeps the default "local".
  if (settings.kind != "local" && settings.kind != "server") {
    return Failure{"The library kind must be \"local\" or \"server\"."};
  }
  if (settings.kind == "server") {
    if (settings.host.empty()) return Failure{"The team server's host is missing."};
    if (settings.database.empty()) return Failure{"The team server's database is missing."};
    if (settings.user.empty()) return Failure{"The team server's user is missing."};
  }
  return Result<LibrarySettings>::success(std::move(settings));
}

Json library_settings_json(const LibrarySettings& settings) {
  return Json{{"kind", settings.kind}, {"host", settings.host},
              {"port", settings.port}, {"database", settings.database},
              {"user", settings.user}, {"mediaFolder", settings.media_folder}};
}

std::string library_database_name(const LibrarySettings& settings) {
  // Any kind other than "server" answers the local SQLite name.
  if (settings.kind != "server") return "sqlite:tivra-desk.db";
  PgTarget target;
  target.user = settings.user;
  target.host = settings.host;
  target.port = settings.port;
  target.database = settings.database;
  return postgres_url(target);
}

}  // namespace tivra::bridge
