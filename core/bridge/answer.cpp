/*
 * Makes a reply single-use with shared state: an atomic flag lets only the first answer through,
 * and the state's destructor answers a failure when none came.
 */
#include "core/bridge/answer.hpp"

#include <atomic>
#include <memory>

namespace tivra::bridge {
namespace {
struct OnceState {
  explicit OnceState(Reply r) : reply(std::move(r)) {}
  ~OnceState() {
    if (!answered.exchange(true) && reply) reply(Answer::failure("No answer was given."));
  }
  Reply reply;
  std::atomic<bool> answered{false};
};
}  // namespace

Reply answer_once(Reply reply) {
  auto state = std::make_shared<OnceState>(std::move(reply));
  return [state](Answer answer) {
    if (state->answered.exchange(true)) return;
    state->reply(std::move(answer));
  };
}

}  // namespace tivra::bridge
