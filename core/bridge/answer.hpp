#pragma once
#include <functional>
#include <string>

#include "core/support/json.hpp"
#include "core/support/result.hpp"

namespace tivra::bridge {

using tivra::Json;

// The one answer to a call: a JSON value, or a plain error text.
using Answer = Result<Json>;

using Reply = std::function<void(Answer)>;

// Wraps a reply so that it is answered exactly once, from any thread: a second answer is
// dropped, and a reply that is dropped unanswered answers "No answer was given.".
Reply answer_once(Reply reply);

}  // namespace tivra::bridge
