/*
 * Reads an envelope text into a call name and its arguments, and writes answers back out as text.
 * When the envelope can't be parsed, a SAX pass pulls out just the top-level "cmd" string, so the
 * error can still name the command. call_with_text ties these steps to the dispatcher and wraps
 * the answer so it is sent once.
 */
#include "core/bridge/envelope.hpp"

#include <optional>

namespace tivra::bridge {
namespace {

constexpr std::string_view kNoCommand = "expected {cmd, args}";

// Finds the text of the envelope's "cmd" member without building anything, for naming the
// command when the rest of the envelope cannot be read. Stops as soon as it is found.
class CommandNameFinder : public nlohmann::json_sax<Json> {
 public:
  std::optional<std::string> name;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool string(string_t& text) override {
    if (depth_ == 1 && at_cmd_) {
      name = text;
      // Returning false stops the parse as soon as the name is found.
      return false;
    }
    return value();
  }
  bool start_object(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool key(string_t& key) override {
    at_cmd_ = depth_ == 1 && key == "cmd";
    return true;
  }
  // A syntax error ends the scan, so a "cmd" that appears before the bad spot is still found.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool value() {
    at_cmd_ = false;
    return true;
  }
  bool open() {
    at_cmd_ = false;
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  int depth_ = 0;
  bool at_cmd_ = false;
};

std::optional<std::string> command_name_in(std::string_view envelope) {
  CommandNameFinder finder;
  try {
    Json::sax_parse(envelope.begin(), envelope.end(), &finder);
  } catch (const std::exception&) {
  }
  return finder.name;
}

}  // namespace

Result<Call> read_call(std::string_view envelope) {
  auto parsed = parse_call_args(envelope);
  if (!parsed.ok()) {
    auto name = command_name_in(envelope);
    if (!name) return Failure{std::string(kNoCommand) + ": " + parsed.error()};
    return Failure{"invalid args for command `" + *name + "`: " + parsed.error()};
  }
  CallArgs& whole = parsed.value();
  auto cmd = whole.value.find("cmd");
  if (cmd == whole.value.end() || !cmd->is_string()) return Failure{std::string(kNoCommand)};
  Call call;
  call.name = cmd->get<std::string>();
  // A missing or null "args" leaves the call's arguments at their default. Any other non-object
  // value is refused, with its JSON type named.
  if (auto args = whole.value.find("args"); args != whole.value.end() && !args->is_null()) {
    if (!args->is_object()) {
      return Failure{"invalid args for command `" + call.name +
                     "`: arguments must be an object, but are " + args->type_name()};
    }
    call.args.value = std::move(*args);
  }
  // The keys found twice under "/args", re-rooted at the arguments.
  for (const auto& [pointer, key] : whole.duplicate_keys) {
    // Only "/args" itself and pointers under "/args/" match, so "/argsx" is left out. substr(5)
    // drops "/args": "/args/options" becomes "/options", and "/args" becomes "".
    if (pointer == "/args" || pointer.rfind("/args/", 0) == 0) {
      call.args.duplicate_keys.emplace(pointer.substr(5), key);
    }
  }
  return Result<Call>::success(std::move(call));
}

std::string answer_text(Answer answer) {
  Json out = Json::object();
  out["ok"] = answer.ok();
  if (answer.ok()) {
    out["value"] = std::move(answer).value();
  } else {
    out["error"] = answer.error();
  }
  // Compact output. The replace handler swaps invalid UTF-8 for U+FFFD instead of throwing, so
  // answering a call cannot fail at this step.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void call_with_text(Dispatcher& dispatcher, std::string_view envelope,
                    std::function<void(std::string)> answer) {
  Reply reply =
      answer_once([answer = std::move(answer)](Answer a) { answer(answer_text(std::move(a))); });
  auto call = read_call(envelope);
  // An envelope that can't be read is answered through the same once-only reply and never reaches
  // the dispatcher.
  if (!call.ok()) return reply(Answer::failure(call.error()));
  dispatcher.call(call.value().name, call.value().args, std::move(reply));
}

}  // namespace tivra::bridge
