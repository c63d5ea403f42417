/*
 * Handles the dialog plugin's three commands: it decodes the arguments, hands the request to the
 * provider, and turns the provider's callback into the single reply. Paths the user picks are
 * recorded in the chosen-files list before the answer is sent.
 */
#include "core/bridge/dialog_plugin.hpp"

namespace tivra::bridge {

void DialogPlugin::call(std::string_view command, const CallArgs& args, Reply reply) {
  if (command == "open" || command == "save") {
    auto decoded = decode_file_dialog(command, args);
    if (!decoded.ok()) return reply(Answer::failure(decoded.error()));
    const FileDialogOptions& options = decoded.value();
    if (command == "save") {
      // The callback holds its own copies of `reply` and `chosen_`, because the provider may call
      // it on another thread after `call` has returned.
      return provider_->save(options, [reply, chosen = chosen_](std::optional<std::string> path) {
        if (path && chosen) chosen->chosen_for_writing(*path);
        reply(Answer::success(path ? Json(*path) : Json()));
      });
    }
    // Only `multiple` is captured, not `options`, since the decoded record is destroyed when
    // `call` returns.
    return provider_->open(options, [reply, multiple = options.multiple, chosen = chosen_](
                                        std::optional<std::vector<std::string>> paths) {
      // An empty list is answered as null, the same as a cancel.
      if (!paths || paths->empty()) return reply(Answer::success(nullptr));
      // Without `multiple` the list is cut to its first path, so only that path is recorded as
      // readable and answered.
      if (!multiple) paths->resize(1);
      if (chosen) {
        for (const auto& path : *paths) chosen->chosen_for_reading(path);
      }
      reply(Answer::success(multiple ? Json(*paths) : Json(paths->front())));
    });
  }
  if (command == "message") {
    auto decoded = decode_message(args);
    if (!decoded.ok()) return reply(Answer::failure(decoded.error()));
    return provider_->message(decoded.value(),
                              [reply](std::string answer) { reply(Answer::success(answer)); });
  }
  reply(Answer::failure("Command plugin:dialog|" + std::string(command) + " not found"));
}

}  // namespace tivra::bridge
