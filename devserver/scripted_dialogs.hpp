#pragma once
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/bridge/dialog_provider.hpp"
#include "devserver/http_front.hpp"

namespace tivra::devserver {

// The development server's dialogs: nothing is shown; each dialog takes the next queued
// answer and is recorded. Open and save take a path (a list of paths for multiple) or null;
// a message takes its answer text. With nothing queued, open and save answer null and a
// message answers its first button ("Ok", "Yes" or the first custom label).
class ScriptedDialogs final : public bridge::DialogProvider {
 public:
  void queue_answers(const bridge::Json& answers);
  // {"shown": [{kind, title, message, messageKind, buttons, options}, ...]} in order shown.
  bridge::Json shown() const;
  void reset();

  void open(const bridge::FileDialogOptions& options,
            std::function<void(std::optional<std::vector<std::string>>)> done) override;
  void save(const bridge::FileDialogOptions& options,
            std::function<void(std::optional<std::string>)> done) override;
  void message(const bridge::MessageRequest& request,
               std::function<void(std::string)> done) override;

 private:
  // Records the dialog and takes the next answer (nullopt when none is queued).
  std::optional<bridge::Json> show(bridge::Json record);

  mutable std::mutex mutex_;
  std::deque<bridge::Json> answers_;
  bridge::Json shown_ = bridge::Json::array();
};

// The test routes of the scripted dialogs:
//   POST /__test/dialogs/answers {"answers": [...]}  queues answers in order
//   GET  /__test/dialogs                             what was shown
//   POST /__test/dialogs/reset                       clears both
std::map<std::string, DevRoute> dialog_test_routes(std::shared_ptr<ScriptedDialogs> dialogs);

}  // namespace tivra::devserver
