#pragma once
#include <string>

#include "core/bridge/answer.hpp"

// Which library the user works in: "local" (the database file on this computer) or "server"
// (a team library on a PostgreSQL server), with the server's address and this computer's
// folder of the team's videos. Kept per user in library.json in the configuration folder.
namespace tivra::bridge {

struct LibrarySettings {
  std::string kind = "local";
  std::string host;
  int port = 5432;
  std::string database;
  std::string user;
  std::string media_folder;

  bool operator==(const LibrarySettings&) const = default;
};

// The name of the settings file in the configuration folder.
inline constexpr std::string_view kLibrarySettingsFile = "library.json";

// Reads settings as the page sends them: {"kind", "host", "port", "database", "user",
// "mediaFolder"}, a missing member taking its default. Refuses a password (it belongs in the
// password file), unknown members, wrong types, a port outside 1..65535, control characters,
// and a "server" without host, database or user, each with a text that says which.
Result<LibrarySettings> read_library_settings(const Json& json);

// The settings as that JSON object, every member present.
Json library_settings_json(const LibrarySettings& settings);

// The SQL bridge's name of the library the settings choose: "sqlite:tivra-desk.db" for this
// computer's, the server's "postgres://user@host:port/database" for a team library.
std::string library_database_name(const LibrarySettings& settings);

}  // namespace tivra::bridge
