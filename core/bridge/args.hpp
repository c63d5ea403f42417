#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/bridge/answer.hpp"

namespace tivra::bridge {

// The argument object of one call, with the objects in which a key appeared twice (the JSON
// reader keeps only one of the values, so the duplicate is remembered here).
struct CallArgs {
  Json value = Json::object();
  // JSON pointer of an object ("/clips/1") -> the first key found twice in it.
  std::map<std::string, std::string> duplicate_keys;
};

// Reads call arguments from JSON text. On malformed text answers nullopt and sets `error`.
std::optional<CallArgs> parse_call_args(std::string_view text, std::string& error);

// The description of a JSON reader error without the library's "[json.exception...] " prefix.
std::string describe_json_error(const std::exception& e);

}  // namespace tivra::bridge
