#pragma once
// Acting as other local users in tests: shell commands run under user ids that have no
// account on this machine (throw-away users that need no set-up and leave nothing behind),
// through setpriv. Only root can switch users, so the tests that need this skip otherwise.
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace tivra::testing {

// Empty when this process can act as other users; else why not.
inline std::string why_not_other_users() {
  if (::geteuid() != 0) return "acting as other local users needs root";
  if (std::system("command -v setpriv > /dev/null 2>&1") != 0) return "setpriv is not installed";
  return {};
}

// A user id, from `from` upwards, that no account on this machine has.
inline uid_t unused_uid(uid_t from) {
  while (::getpwuid(from) != nullptr) ++from;
  return from;
}

// The text as one word for sh, between single quotes.
inline std::string sh_quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

// Runs `script` with sh as the user (and group) `uid`, without supplementary groups and with
// this process's environment. Answers the script's exit code (-1 when it did not exit).
inline int run_as(uid_t uid, const std::string& script) {
  const std::string id = std::to_string(uid);
  const std::string command = "setpriv --reuid=" + id + " --regid=" + id +
                              " --clear-groups sh -c " + sh_quote(script) + " < /dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tivra::testing
