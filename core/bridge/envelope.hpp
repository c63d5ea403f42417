#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/bridge/answer.hpp"
#include "core/bridge/args.hpp"
#include "core/bridge/dispatcher.hpp"

// The call channel's text form, shared by both fronts: the page sends one envelope text per
// call, {"cmd": name, "args": {...}}, and gets one answer text back,
// {"ok": true, "value": ...} or {"ok": false, "error": "..."}.
namespace tivra::bridge {

struct Call {
  std::string name;
  CallArgs args;
};

// Reads an envelope. Fails with "expected {cmd, args}" when it names no command, and with
// "invalid args for command `X`: " + the reader's description when its arguments cannot be
// read.
Result<Call> read_call(std::string_view envelope);

// The answer text of an answer.
std::string answer_text(Answer answer);

// Reads the envelope, routes the call and hands the answer text to `answer`, exactly once and
// on any thread.
void call_with_text(Dispatcher& dispatcher, std::string_view envelope,
                    std::function<void(std::string)> answer);

}  // namespace tivra::bridge
