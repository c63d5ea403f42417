#include "core/bridge/pg_url.hpp"

#include <charconv>

#include "core/support/percent.hpp"

namespace tivra::bridge {
namespace {

bool read_int(std::string_view digits, int low, int high, int& out) {
  // from_chars must consume the whole text and takes no '+' or spaces, so "+80" and " 80" fail;
  // "65536" passes the length check but fails the port range.
  if (digits.empty() || digits.size() > 6) return false;
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || n < low || n > high) {
    return false;
  }
  out = n;
  return true;
}

bool known_sslmode(std::string_view mode) {
  for (std::string_view known :
       {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"}) {
    if (mode == known) return true;
  }
  return false;
}

// Reads "key=value&key=value" into the target; false at anything unknown or malformed.
bool read_settings(std::string_view query, PgTarget& target) {
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // The last pair has no '&', so the rest becomes empty and the loop ends; an empty pair between
    // "&&" fails below for lack of '='.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const auto eq = pair.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = pair.substr(0, eq);
    // Only the value is percent-decoded; the key is compared exactly as written.
    const std::string value = percent_decode(pair.substr(eq + 1));
    if (key == "connect_timeout") {
      if (!read_int(value, 1, 3600, target.connect_timeout)) return false;
    } else if (key == "sslmode") {
      if (!known_sslmode(value)) return false;
      // A repeated key overwrites the earlier one, so the last wins.
      target.sslmode = value;
    } else {
      return false;
    }
  }
  return true;
}

bool has_control_or_nul(std::string_view text) {
  for (unsigned char c : text) {
    // Bytes from 0x00 to 0x1F and 0x7F are refused; bytes 0x80 and up pass, so UTF-8 names are
    // kept.
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

bool is_postgres_url(std::string_view db) {
  return db.starts_with("postgres://") || db.starts_with("postgresql://");
}

Result<PgTarget> parse_postgres_url(std::string_view url) {
  const Failure invalid{"invalid connection url: " + std::string(url)};
  std::string_view rest = url;
  if (rest.starts_with("postgres://")) {
    rest.remove_prefix(11);
  } else if (rest.starts_with("postgresql://")) {
    rest.remove_prefix(13);
  } else {
    return invalid;
  }
  // The password check comes first, so no later failure repeats a password.
  const auto slash = rest.find('/');
  // With no '/', substr takes all of rest, so the password checks below still see the whole
  // authority.
  std::string_view authority = rest.substr(0, slash);
  const auto at = authority.rfind('@');
  if (at != std::string_view::npos && authority.substr(0, at).find(':') != std::string_view::npos) {
    return Failure{std::string(kPasswordInUrl)};
  }
  const auto question = rest.find('?');
  if (question != std::string_view::npos &&
      (rest.find("password=", question) != std::string_view::npos)) {
    return Failure{std::string(kPasswordInUrl)};
  }
  // A database is required, so a name with no '/' is invalid.
  if (slash == std::string_view::npos) return invalid;

  PgTarget target;
  if (at != std::string_view::npos) {
    target.user = percent_decode(authority.substr(0, at));
    if (target.user.empty()) return invalid;
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  // "[::1]:6543" gives host "::1" and port "6543"; anything after ']' must be ":" and a non-empty
  // port.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return invalid;
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return invalid;
      port = after.substr(1);
      if (port.empty()) return invalid;
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) return invalid;
  }
  target.host = percent_decode(host);
  // Without a port the target keeps 5432.
  if (!port.empty() && !read_int(port, 1, 65535, target.port)) return invalid;

  std::string_view path = rest.substr(slash + 1);
  std::string_view query;
  if (const auto q = path.find('?'); q != std::string_view::npos) {
    query = path.substr(q + 1);
    path = path.substr(0, q);
  }
  target.database = percent_decode(path);
  // An empty query leaves read_settings nothing to read, so it returns true.
  if (target.database.empty() || !read_settings(query, target)) return invalid;
  // This check runs after decoding, so a "%0A" in any part is refused too.
  if (has_control_or_nul(target.user) || has_control_or_nul(target.host) ||
      has_control_or_nul(target.database)) {
    return invalid;
  }
  return Result<PgTarget>::success(std::move(target));
}

std::string postgres_url(const PgTarget& target) {
  std::string url = "postgres://";
  if (!target.user.empty()) url += percent_encode(target.user) + "@";
  // A host with ':' but no '/' is taken as an IPv6 address and bracketed without encoding; any
  // other host, including one with '/', is percent-encoded.
  if (target.host.find(':') != std::string::npos && target.host.find('/') == std::string::npos) {
    url += "[" + target.host + "]";  // an IPv6 address
  } else {
    url += percent_encode(target.host);
  }
  url += ":" + std::to_string(target.port) + "/" + percent_encode(target.database);
  std::string settings;
  // connect_timeout is written only when it differs from the default of 5, and sslmode only when
  // set; parse_postgres_url reads both back.
  if (target.connect_timeout != PgTarget{}.connect_timeout) {
    settings += "connect_timeout=" + std::to_string(target.connect_timeout);
  }
  if (!target.sslmode.empty()) {
    settings += (settings.empty() ? "" : "&") + std::string("sslmode=") + target.sslmode;
  }
  if (!settings.empty()) url += "?" + settings;
  return url;
}

std::vector<std::pair<std::string, std::string>> connection_keywords(const PgTarget& target) {
  std::vector<std::pair<std::string, std::string>> keywords;
  if (!target.host.empty()) keywords.emplace_back("host", target.host);
  keywords.emplace_back("port", std::to_string(target.port));
  keywords.emplace_back("dbname", target.database);
  if (!target.user.empty()) keywords.emplace_back("user", target.user);
  // The time-out is always passed, so libpq gets the default of 5 seconds even when the name had
  // none.
  keywords.emplace_back("connect_timeout", std::to_string(target.connect_timeout));
  if (!target.sslmode.empty()) keywords.emplace_back("sslmode", target.sslmode);
  keywords.emplace_back("application_name", "tivra");
  // A connection whose server vanished without a word is noticed within about the connect
  // time-out, rather than when the system's TCP time-outs give up (minutes).
  keywords.emplace_back("keepalives", "1");
  // With a time-out of 5, probes start after 5 s idle and 3 unanswered probes 1 s apart end the
  // connection after about 8 s. tcp_user_timeout becomes 5 * 1000 * 2 = 10000 ms for
  // unacknowledged data.
  keywords.emplace_back("keepalives_idle", std::to_string(target.connect_timeout));
  keywords.emplace_back("keepalives_interval", "1");
  keywords.emplace_back("keepalives_count", "3");
  keywords.emplace_back("tcp_user_timeout", std::to_string(target.connect_timeout * 1000 * 2));
  return keywords;
}

}  // namespace tivra::bridge
