/*
 * Refuses calls from pages other than the application's own and hands the rest, as message text,
 * to the dispatcher.
 */
#include "core/shell/page_calls.hpp"

#include "core/bridge/envelope.hpp"
#include "core/shell/local_origin.hpp"

namespace tivra::shell {

void PageCalls::receive(std::string_view page_url, std::string_view message,
                        std::function<void(std::string)> answer) {
  if (!is_own_page(page_url)) {
    return answer(bridge::answer_text(
        bridge::Answer::failure("Calls are accepted only from the application's own pages.")));
  }
  bridge::call_with_text(
      dispatcher_, message,
      [run_on_main = run_on_main_, answer = std::move(answer)](std::string text) {
        // Posting through run_on_main keeps the promise that `answer` runs on the main thread,
        // whatever thread the dispatcher answers on.
        run_on_main([answer, text = std::move(text)] { answer(text); });
      });
}

}  // namespace tivra::shell
