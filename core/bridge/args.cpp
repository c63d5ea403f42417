/*
 * Parses call arguments through the JSON reader's callback, keeping a stack of open containers so
 * each one's JSON pointer is known. Keys seen twice in one object are recorded by pointer, nesting
 * past the limit aborts the read, and reader errors lose their library prefix.
 */
#include "core/bridge/args.hpp"

#include <exception>
#include <set>
#include <vector>

namespace tivra::bridge {
namespace {
// One open array or object; keys and current_key serve objects, next_index serves arrays.
struct Level {
  bool is_object = false;
  std::string token;  // this container's name within its parent
  std::set<std::string> keys;
  std::string current_key;
  std::size_t next_index = 0;
};

// Escapes a pointer token as JSON Pointer requires, so a key "a/b" becomes "a~1b" and "x~" becomes
// "x~0".
std::string escape_pointer_token(const std::string& t) {
  std::string out;
  for (char c : t) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The description of a JSON reader error without the library's "[json.exception...] " prefix.
std::string describe_json_error(const std::exception& e) {
  std::string text = e.what();
  if (text.rfind("[json.exception.", 0) == 0) {
    auto close = text.find("] ");
    if (close != std::string::npos) text = text.substr(close + 2);
  }
  return text;
}
// Thrown from the callback to abort the read; caught apart from the reader's own errors.
struct TooDeep {};
}  // namespace

Result<CallArgs> parse_call_args(std::string_view text) {
  if (text.empty()) return Result<CallArgs>::success({});
  CallArgs args;
  std::vector<Level> stack;
  auto pointer = [&] {
    std::string p;
    // Starts at 1 because the root has no token, so the root's pointer is empty.
    for (std::size_t i = 1; i < stack.size(); ++i) p += "/" + escape_pointer_token(stack[i].token);
    return p;
  };
  auto child_token = [&]() -> std::string {
    if (stack.empty()) return {};
    Level& parent = stack.back();
    // Array children are named by position; the post-increment counts this container as the
    // element just taken.
    return parent.is_object ? parent.current_key : std::to_string(parent.next_index++);
  };
  Json::parser_callback_t callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start: {
        if (depth >= kMaxNesting) throw TooDeep{};
        Level level;
        level.is_object = event == Json::parse_event_t::object_start;
        level.token = child_token();
        stack.push_back(std::move(level));
        break;
      }
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!stack.empty()) stack.pop_back();
        break;
      case Json::parse_event_t::key: {
        Level& top = stack.back();
        std::string key = parsed.get<std::string>();
        // try_emplace keeps the first duplicate per object: {"a":1,"a":2,"b":3,"b":4} records only
        // "" -> "a".
        if (!top.keys.insert(key).second) args.duplicate_keys.try_emplace(pointer(), key);
        top.current_key = std::move(key);
        break;
      }
      case Json::parse_event_t::value:
        if (!stack.empty() && !stack.back().is_object) stack.back().next_index++;
        break;
    }
    return true;
  };
  try {
    args.value = Json::parse(text.begin(), text.end(), callback);
  } catch (const TooDeep&) {
    return Failure{"the arguments nest deeper than " + std::to_string(kMaxNesting) + " levels"};
  } catch (const std::exception& e) {
    return Failure{describe_json_error(e)};
  }
  // The text null reads as an empty object, like empty text.
  if (args.value.is_null()) args.value = Json::object();
  if (!args.value.is_object()) {
    return Failure{std::string("arguments must be an object, but are ") + args.value.type_name()};
  }
  return Result<CallArgs>::success(std::move(args));
}

}  // namespace tivra::bridge
