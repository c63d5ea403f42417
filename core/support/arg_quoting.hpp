#pragma once
#include <string>
#include <string_view>
#include <vector>

// A Windows program receives one command-line text, which its C run-time splits into
// arguments again (the rules of CommandLineToArgvW). These build that text so that every
// argument arrives exactly as given.
namespace tivra {

// One argument, between double quotes when it is empty or holds a space, a tab, a line break
// or a double quote: a double quote gets a backslash before it, and the backslashes that stand
// before a double quote or before the closing quote are doubled. Others stay as they are.
std::string quote_windows_argument(std::string_view arg);

// The whole command line: the program between double quotes (a Windows path holds none, and
// the first argument's backslashes are never escapes), then each argument quoted as above,
// separated by one space.
std::string windows_command_line(std::string_view program, const std::vector<std::string>& args);

}  // namespace tivra
