#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tivra::media {

// The files a search for the program `name` (a bare file name) on a Windows PATH value tries,
// in order: for each folder of `path_variable` (separated by ";", surrounding double quotes
// removed, empty entries skipped: the working folder is never searched), `name` with each
// extension of `pathext` (";"-separated, any case; ".COM;.EXE" when empty) that starts a
// program directly, in lower case: ".com" and ".exe". A batch file is never a candidate: it
// would hand its arguments to cmd.exe's own parsing. When `name` already ends in ".com" or
// ".exe", only `name` itself in each folder.
std::vector<std::string> windows_path_candidates(std::string_view path_variable,
                                                 std::string_view name, std::string_view pathext);

}  // namespace tivra::media
