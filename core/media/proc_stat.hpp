#pragma once
#include <optional>
#include <string_view>

// Reading a line of /proc/<pid>/stat: "pid (name) state ppid pgrp ...". The name may hold
// spaces and parentheses, so the fields are counted from its last ")".
namespace tivra::media {

struct ProcStat {
  char state = '?';  // 'Z': ended, waiting for its parent to reap it
  int parent = 0;
};

// Answers nothing for a text that is not such a line.
std::optional<ProcStat> read_proc_stat(std::string_view text);

}  // namespace tivra::media
