#pragma once
#include <string>
#include <string_view>

#include "core/support/result.hpp"

namespace tivra::bridge {

// The file name a database name ("sqlite:" + file name) stands for, or the error text
// "invalid connection url: " + the name. Only a plain file name is accepted: no path
// separators, no "." or "..", nothing empty, so a name can never reach outside the
// application's configuration folder.
Result<std::string> database_file_name(std::string_view db);

}  // namespace tivra::bridge
