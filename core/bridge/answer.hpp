#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace tivra::bridge {

// Key order is visible to the page (rows keep column order), so the bridge keeps it.
using Json = nlohmann::ordered_json;

// The one answer to a call: a JSON value, or a plain error text.
struct Answer {
  bool ok = true;
  Json value;
  std::string error;

  static Answer success(Json v) { return Answer{true, std::move(v), {}}; }
  static Answer failure(std::string e) { return Answer{false, nullptr, std::move(e)}; }
};

using Reply = std::function<void(Answer)>;

// Wraps a reply so that it is answered exactly once, from any thread: a second answer is
// dropped, and a reply that is dropped unanswered answers "No answer was given.".
Reply answer_once(Reply reply);

}  // namespace tivra::bridge
