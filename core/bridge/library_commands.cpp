/*
 * Decodes and checks the arguments of the library commands, then answers a Job that does the file
 * work later. That work is reading or replacing library.json in the configuration folder, naming
 * the library's database, or adding a password line to the password file. A bad argument is
 * answered at decoding, before any job exists, so each job runs only on checked values. Reads of
 * both files are capped in size.
 */
#include "core/bridge/library_commands.hpp"

#include <filesystem>
#include <system_error>

#include "core/app/identity.hpp"
#include "core/bridge/arg_reader.hpp"
#include "core/bridge/library_settings.hpp"
#include "core/bridge/pgpass.hpp"
#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"
#include "core/support/platform.hpp"
#include "core/support/text_file.hpp"

namespace tivra::bridge {
namespace {
namespace fs = std::filesystem;

// These are the size limits given to read_text_file for the settings file and the password file.
constexpr std::size_t kMostSettingsBytes = 64u * 1024u;
constexpr std::size_t kMostPasswordFileBytes = 1024u * 1024u;

Result<Job> job(Job work) {
  return Result<Job>::success(std::move(work));
}

Result<fs::path> settings_file() {
  auto dir = platform::app_config_dir(app::kIdentifier);
  if (!dir) {
    return Failure{"the configuration folder is unknown: neither XDG_CONFIG_HOME nor HOME is set"};
  }
  return Result<fs::path>::success(*dir / kLibrarySettingsFile);
}

Result<fs::path> password_file() {
  // An empty PGPASSFILE counts as unset, so the default file under HOME is used instead.
  if (auto named = platform::environment_variable("PGPASSFILE"); named && !named->empty()) {
    return Result<fs::path>::success(utf8_path(*named));
  }
  auto file = platform::default_pg_password_file();
  if (!file) return Failure{"The password file's place is unknown: HOME is not set."};
  return Result<fs::path>::success(*file);
}

Answer read_settings_file() {
  auto file = settings_file();
  if (!file.ok()) return Failure{file.error()};
  std::error_code ec;
  // A missing settings file answers the defaults from library_settings_json({}): kind "local",
  // port 5432 and empty texts.
  if (!fs::exists(file.value(), ec)) return Answer::success(library_settings_json({}));
  auto text = read_text_file(path_utf8(file.value()), kMostSettingsBytes);
  if (!text.ok()) return Failure{"The library settings could not be read: " + text.error()};
  // Parsing does not throw. Unreadable JSON becomes a null Json, which read_library_settings
  // refuses as "must be an object", so a damaged file is reported, not replaced.
  const Json json = Json::parse(text.value(), nullptr, false);
  auto settings = read_library_settings(json.is_discarded() ? Json() : json);
  if (!settings.ok()) {
    return Failure{"The library settings could not be read: " + settings.error()};
  }
  return Answer::success(library_settings_json(settings.value()));
}

Answer write_settings_file(const LibrarySettings& settings) {
  auto file = settings_file();
  if (!file.ok()) return Failure{file.error()};
  std::error_code ec;
  // The configuration folder may not exist yet on first use, so it is created before writing.
  fs::create_directories(file.value().parent_path(), ec);
  if (ec) return Failure{os_error_text(ec)};
  auto written =
      write_text_file(path_utf8(file.value()), library_settings_json(settings).dump(2) + "\n");
  if (!written.ok()) return Failure{written.error()};
  return Answer::success(nullptr);
}

Answer store_password(const PgpassEntry& entry) {
  auto file = password_file();
  if (!file.ok()) return Failure{file.error()};
  const std::string path = path_utf8(file.value());
  std::string text;
  std::error_code ec;
  // The existing contents are kept so that pgpass_with_entry can replace only the matching line.
  // When there is no file, the text starts empty.
  if (fs::exists(file.value(), ec)) {
    auto old = read_text_file(path, kMostPasswordFileBytes);
    if (!old.ok()) return Failure{"The password file could not be read: " + old.error()};
    text = std::move(old).value();
  }
  auto written = write_private_text_file(path, pgpass_with_entry(text, entry));
  if (!written.ok()) return Failure{"The password could not be stored: " + written.error()};
  return Answer::success(nullptr);
}

// Refuses every control byte, including tab, newline and DEL. Bytes of 0x80 and above pass, so
// UTF-8 text is accepted.
bool one_line(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

Result<Job> get_library_settings(const CommandServices&, const CallArgs&) {
  return job([] { return read_settings_file(); });
}

Result<Job> set_library_settings(const CommandServices&, const CallArgs& args) {
  ArgReader r("set_library_settings", args);
  const Json* json = nullptr;
  if (!r.object("settings", json)) return r.failure();
  auto settings = read_library_settings(*json);
  if (!settings.ok()) return Failure{settings.error()};
  return job([settings = std::move(settings).value()] { return write_settings_file(settings); });
}

Result<Job> library_url(const CommandServices&, const CallArgs& args) {
  ArgReader r("library_url", args);
  const Json* json = nullptr;
  if (!r.object("settings", json)) return r.failure();
  auto settings = read_library_settings(*json);
  if (!settings.ok()) return Failure{settings.error()};
  // The name is worked out while decoding; the job only answers it.
  return job([name = library_database_name(settings.value())] { return Answer::success(name); });
}

Result<Job> store_library_password(const CommandServices&, const CallArgs& args) {
  ArgReader r("store_library_password", args);
  PgpassEntry entry;
  std::uint32_t port = 0;
  if (!r.text("host", entry.host) || !r.unsigned32("port", port) ||
      !r.text("database", entry.database) || !r.text("user", entry.user) ||
      !r.text("password", entry.password)) {
    return r.failure();
  }
  // unsigned32 accepts up to 4294967295, so this narrows the value to real ports. For example, 0
  // or 70000 is refused here.
  if (port < 1 || port > 65535) return Failure{"The port must be a whole number from 1 to 65535."};
  entry.port = std::to_string(port);
  if (entry.host.empty() || entry.database.empty() || entry.user.empty()) {
    return Failure{"The host, database and user of the password are needed."};
  }
  if (entry.password.empty()) return Failure{"The password is empty."};
  // The password file holds one entry per line. A newline in any field would split the entry or
  // add a line of its own.
  for (const std::string* field : {&entry.host, &entry.database, &entry.user, &entry.password}) {
    if (!one_line(*field)) return Failure{"The password and its server must be one line of text."};
  }
  return job([entry = std::move(entry)] { return store_password(entry); });
}

}  // namespace tivra::bridge
