#pragma once
#include "core/bridge/commands.hpp"

// The team library's settings and password; the decoders of their commands:
//   get_library_settings {}          the settings in library.json in the configuration folder
//                                    ({"kind", "host", "port", "database", "user",
//                                    "mediaFolder"}; the defaults when there is no file)
//   set_library_settings {settings}  checks them and replaces that file in one step; null
//   store_library_password {host, port, database, user, password}
//                                    puts the password in the user's password file (PGPASSFILE,
//                                    else ~/.pgpass; owner-only), replacing the line of that
//                                    server, database and user; null. Never logged.
//   library_url {settings}           the SQL bridge's database name for the settings
namespace tivra::bridge {
Result<Job> get_library_settings(const CommandServices& services, const CallArgs& args);
Result<Job> set_library_settings(const CommandServices& services, const CallArgs& args);
Result<Job> store_library_password(const CommandServices& services, const CallArgs& args);
Result<Job> library_url(const CommandServices& services, const CallArgs& args);
}  // namespace tivra::bridge
