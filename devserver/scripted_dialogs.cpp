/*
 * Stands in for the platform's dialogs without showing anything. Every open, save or message call
 * goes through show, which appends a record to shown_ and pops the oldest queued answer. The
 * call's done callback then gets that answer decoded for its kind, or a fallback when none fits.
 * answers_ and shown_ are shared with the test routes from dialog_test_routes, so every access
 * takes mutex_. Answers are used first in, first out, one per dialog, so a test must queue them in
 * the order its dialogs will appear.
 */
#include "devserver/scripted_dialogs.hpp"

#include "core/bridge/args.hpp"

namespace tivra::devserver {

using bridge::Json;

void ScriptedDialogs::queue_answers(const Json& answers) {
  std::lock_guard lock(mutex_);
  // Each element becomes its own answer, appended after any answers already queued by earlier
  // posts.
  for (const Json& a : answers) answers_.push_back(a);
}

Json ScriptedDialogs::shown() const {
  std::lock_guard lock(mutex_);
  return {{"shown", shown_}};
}

void ScriptedDialogs::reset() {
  std::lock_guard lock(mutex_);
  answers_.clear();
  // Reassigned as an empty array so that shown() reports {"shown": []} after a reset.
  shown_ = Json::array();
}

std::optional<Json> ScriptedDialogs::show(Json record) {
  std::lock_guard lock(mutex_);
  // The dialog is recorded even when no answer waits, so the shown list counts every call.
  shown_.push_back(std::move(record));
  // nullopt lets each caller choose its own fallback: null paths for open and save, the first
  // button for a message.
  if (answers_.empty()) return std::nullopt;
  Json next = std::move(answers_.front());
  answers_.pop_front();
  return next;
}

namespace {
Json file_record(const char* kind, const bridge::FileDialogOptions& options) {
  // File dialogs set the message fields to null so every record has the same six keys as a message
  // record; a missing title is recorded as null too.
  return {{"kind", kind},       {"title", options.title ? Json(*options.title) : Json()},
          {"message", nullptr}, {"messageKind", nullptr},
          {"buttons", nullptr}, {"options", bridge::to_json(options)}};
}

// A queued path answer: a text, a list of texts, or anything else for cancelling.
std::optional<std::vector<std::string>> paths_of(const std::optional<Json>& answer) {
  // No queued answer counts as a cancelled dialog.
  if (!answer) return std::nullopt;
  if (answer->is_string()) return std::vector<std::string>{answer->get<std::string>()};
  // A number, boolean, object or null answer also cancels.
  if (!answer->is_array()) return std::nullopt;
  std::vector<std::string> paths;
  for (const Json& p : *answer) {
    // Items that are not texts are skipped, so ["/a", 3] gives ["/a"], and a list with no texts
    // gives an empty list rather than a cancel.
    if (p.is_string()) paths.push_back(p.get<std::string>());
  }
  return paths;
}
}  // namespace

void ScriptedDialogs::open(const bridge::FileDialogOptions& options,
                           std::function<void(std::optional<std::vector<std::string>>)> done) {
  done(paths_of(show(file_record("open", options))));
}

void ScriptedDialogs::save(const bridge::FileDialogOptions& options,
                           std::function<void(std::optional<std::string>)> done) {
  auto paths = paths_of(show(file_record("save", options)));
  // An empty list counts as cancelled; of several paths only the first is kept, so ["/x", "/y"]
  // saves to "/x".
  if (!paths || paths->empty()) return done(std::nullopt);
  done(paths->front());
}

void ScriptedDialogs::message(const bridge::MessageRequest& request,
                              std::function<void(std::string)> done) {
  auto answer = show({{"kind", "message"},
                      {"title", request.title ? Json(*request.title) : Json()},
                      {"message", request.message},
                      {"messageKind", bridge::kind_json(request)},
                      {"buttons", bridge::buttons_json(request)},
                      {"options", nullptr}});
  // Only a text answer is passed on; any other queued value is still used up but falls through to
  // the default.
  if (answer && answer->is_string()) return done(answer->get<std::string>());
  // The first of the request's buttons answers, the same one a missing answer gets.
  done(bridge::message_buttons(request).front().answer);
}

std::map<std::string, DevRoute> dialog_test_routes(std::shared_ptr<ScriptedDialogs> dialogs) {
  auto json_response = [](const Json& body, int status = 200) {
    return DevResponse{status, "application/json", body.dump()};
  };
  // Yields the 405 response only when the method differs, so each handler can return it early and
  // otherwise go on.
  auto wrong_method = [=](const DevRequest& request, const char* method) {
    return request.method != method
               ? std::optional(json_response({{"error", "use " + std::string(method)}}, 405))
               : std::nullopt;
  };
  return {
      {"/__test/dialogs/answers",
       [=](const DevRequest& request) {
         if (auto refused = wrong_method(request, "POST")) return *refused;
         // Read like a call's arguments, so a body nests no deeper than a call may.
         auto body = bridge::parse_call_args(request.body);
         const Json* answers = nullptr;
         if (body.ok()) {
           const Json& fields = body.value().value;
           if (auto it = fields.find("answers"); it != fields.end() && it->is_array()) {
             answers = &*it;
           }
         }
         // A body that fails to parse, lacks answers, or holds answers that are not an array all
         // get this one 400.
         if (!answers) return json_response({{"error", R"(expected {"answers": [...]})"}}, 400);
         dialogs->queue_answers(*answers);
         // The count is how many this post added, not the length of the whole queue.
         return json_response({{"queued", answers->size()}});
       }},
      {"/__test/dialogs",
       [=](const DevRequest& request) {
         if (auto refused = wrong_method(request, "GET")) return *refused;
         return json_response(dialogs->shown());
       }},
      {"/__test/dialogs/reset",
       [=](const DevRequest& request) {
         if (auto refused = wrong_method(request, "POST")) return *refused;
         dialogs->reset();
         return json_response({{"reset", true}});
       }},
  };
}

}  // namespace tivra::devserver
