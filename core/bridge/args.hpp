#pragma once
#include <map>
#include <string>
#include <string_view>

#include "core/bridge/answer.hpp"
#include "core/support/result.hpp"

namespace tivra::bridge {

// The argument object of one call, with the objects in which a key appeared twice (the JSON
// reader keeps only one of the values, so the duplicate is remembered here).
struct CallArgs {
  Json value = Json::object();
  // JSON pointer of an object ("/clips/1") -> the first key found twice in it.
  std::map<std::string, std::string> duplicate_keys;
};

// How deep arrays and objects may nest in the text of one call. Deeper text is refused while
// it is read, so nothing that walks a value later (a copy, writing it as text) can run out of
// stack on it.
inline constexpr int kMaxNesting = 512;

// Reads JSON text that must hold an object (empty text or null reads as an empty one). Fails
// with the reader's description of what is wrong with the text.
Result<CallArgs> parse_call_args(std::string_view text);

}  // namespace tivra::bridge
